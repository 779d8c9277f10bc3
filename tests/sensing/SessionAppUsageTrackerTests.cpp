/*
 * Tests SessionAppUsageTracker, which turns a stream of ticks (snapshot, focus state, time) into
 * seconds per app bundle, along with its static helpers that choose apps for a prompt. Each tick
 * credits the interval since the previous tick to the app that was in front at that previous tick.
 * A tick in a non-work state drops the current interval, so the next work tick starts fresh.
 * usageSummary adds the interval in progress without changing tracker state. The helpers inFront
 * and locked build snapshots, at maps small offsets onto one fixed reference date, and run feeds a
 * script of ticks in order.
 */
#include "sensing/SessionAppUsageTracker.h"
#include "support/DatePrinter.h"
#include "support/DomainPrinters.h"
#include "support/QtPrinters.h"

#include <gtest/gtest.h>
#include <ostream>
#include <vector>

// gtest calls these overloads to print entries readably in failure messages.
void PrintTo(const AppUsageEntry& entry, std::ostream* os)
{
    *os << "{" << entry.bundleIdentifier.toStdString() << ", \"" << entry.name.toStdString() << "\", "
        << entry.dwellSeconds << " s}";
}

void PrintTo(const PromptAppUsage& usage, std::ostream* os)
{
    *os << "{" << usage.bundleIdentifier.toStdString() << ", \"" << usage.name.toStdString() << "\", " << usage.minutes
        << " min}";
}

namespace {

const QString xcode = QStringLiteral("com.apple.dt.Xcode");
const QString chrome = QStringLiteral("com.google.Chrome");

// Marks the user active; the optional name lets tests check the "Unknown" fallback.
ActivitySnapshot inFront(const QString& bundleID, std::optional<QString> name = std::nullopt)
{
    ActivitySnapshot snapshot;
    snapshot.foregroundBundleID = bundleID;
    snapshot.foregroundAppName = std::move(name);
    snapshot.isUserActive = true;
    return snapshot;
}

ActivitySnapshot locked()
{
    // A locked screen with the user inactive, even though an app is reported in front.
    ActivitySnapshot snapshot = inFront(QStringLiteral("com.apple.loginwindow"), QStringLiteral("loginwindow"));
    snapshot.isScreenLocked = true;
    snapshot.isUserActive = false;
    return snapshot;
}

Date at(double seconds)
{
    return Date::fromReference(800'000'000 + seconds);
}

// A script of ticks: at each time the given app is in front in the given session state.
struct Tick {
    double time;
    ActivitySnapshot snapshot;
    // Defaults to active, so most script entries can leave the state out.
    FocusSessionState state { FocusSessionState::active };
};

void run(SessionAppUsageTracker& tracker, std::initializer_list<Tick> ticks)
{
    for (const Tick& tick : ticks)
        tracker.tick(tick.snapshot, tick.state, at(tick.time));
}

AppUsageEntry entry(const char* bundleID, const char* name, double seconds)
{
    return AppUsageEntry { QString::fromLatin1(bundleID), QString::fromLatin1(name), seconds };
}

}

TEST(SessionAppUsageTrackerTest, CreditsEachIntervalToTheAppInFrontAtItsStart)
{
    SessionAppUsageTracker tracker;
    const ActivitySnapshot xcodeInFront = inFront(xcode, QStringLiteral("Xcode"));
    // The first tick only starts an interval, so ticks at 0, 1 and 2 credit 2 s.
    run(tracker, { { 0, xcodeInFront }, { 1, xcodeInFront }, { 2, xcodeInFront } });
    EXPECT_EQ(tracker.dwellSeconds(xcode), 2);
    EXPECT_EQ(tracker.currentBundleID(), xcode);
    EXPECT_EQ(tracker.lastTickAt(), at(2));

    // The summary includes the interval in progress and leaves the tracker alone.
    const AppUsageSummary summary = tracker.usageSummary(xcodeInFront, at(2.5), 1234);
    EXPECT_EQ(summary.entries, std::vector<AppUsageEntry> { entry("com.apple.dt.Xcode", "Xcode", 2.5) });
    EXPECT_EQ(summary.sessionDuration, 1234);
    EXPECT_EQ(tracker.dwellSeconds(xcode), 2);
    EXPECT_EQ(tracker.lastTickAt(), at(2));

    // A switch credits the interval before it to the app that was in front.
    run(tracker, { { 5, inFront(chrome, QStringLiteral("Chrome")) }, { 9, xcodeInFront } });
    EXPECT_EQ(tracker.dwellSeconds(xcode), 5);
    EXPECT_EQ(tracker.dwellSeconds(chrome), 4);
}

TEST(SessionAppUsageTrackerTest, IntervalsOutsideWorkAreNotCredited)
{
    struct Case {
        const char* label;
        ActivitySnapshot snapshot;
        FocusSessionState state;
    };
    ActivitySnapshot asleep = inFront(xcode, QStringLiteral("Xcode"));
    asleep.isSystemSleeping = true;
    ActivitySnapshot nothingInFront;
    const Case cases[] = {
        { "locked", locked(), FocusSessionState::active },
        { "asleep", asleep, FocusSessionState::active },
        { "no app in front", nothingInFront, FocusSessionState::active },
        { "file browser", inFront(QStringLiteral("com.apple.finder"), QStringLiteral("Finder")),
            FocusSessionState::active },
        { "system settings", inFront(QStringLiteral("com.apple.systemsettings"), QStringLiteral("System Settings")),
            FocusSessionState::active },
        { "music player", inFront(QStringLiteral("com.spotify.client"), QStringLiteral("Spotify")),
            FocusSessionState::active },
        { "no session", inFront(xcode, QStringLiteral("Xcode")), FocusSessionState::inactive },
        { "paused", inFront(xcode, QStringLiteral("Xcode")), FocusSessionState::paused },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        SessionAppUsageTracker tracker;
        const ActivitySnapshot xcodeInFront = inFront(xcode, QStringLiteral("Xcode"));
        // Xcode until 10 s, then the case for 30 s, then Xcode again.
        run(tracker, { { 0, xcodeInFront }, { 10, c.snapshot, c.state }, { 20, c.snapshot, c.state } });
        EXPECT_FALSE(tracker.currentBundleID());
        EXPECT_FALSE(tracker.lastTickAt());
        // The tick at 40 starts a new interval instead of crediting 20→40. The total is 10 + 1
        // (40→41) = 11, and no excluded app shows up in the summary.
        run(tracker, { { 40, xcodeInFront }, { 41, xcodeInFront } });
        EXPECT_EQ(tracker.dwellSeconds(xcode), 11);
        EXPECT_EQ(tracker.usageSummary(xcodeInFront, at(41), 0).entries.size(), 1u);
    }
}

TEST(SessionAppUsageTrackerTest, WarmUpAndIdleCount)
{
    SessionAppUsageTracker tracker;
    const ActivitySnapshot xcodeInFront = inFront(xcode, QStringLiteral("Xcode"));
    // Warm-up and idle are work states: 0→60 plus 60→90 gives 90 s.
    run(tracker,
        { { 0, xcodeInFront, FocusSessionState::warmingUp }, { 60, xcodeInFront, FocusSessionState::idle },
            { 90, xcodeInFront, FocusSessionState::active } });
    EXPECT_EQ(tracker.dwellSeconds(xcode), 90);
}

TEST(SessionAppUsageTrackerTest, WebAppsCountUnderTheBrowserWithTheLastNameSeen)
{
    SessionAppUsageTracker tracker;
    // Bundle IDs that extend the browser's ID with ".app." are credited to the browser: 0→30 and
    // 30→50 give 50 s. The display name is the latest one seen, "Meet".
    run(tracker,
        { { 0, inFront(QStringLiteral("com.google.Chrome.app.abcdef"), QStringLiteral("Docs")) },
            { 30, inFront(QStringLiteral("com.google.Chrome.app.Default"), QStringLiteral("Meet")) },
            { 50, inFront(xcode) } });
    EXPECT_EQ(tracker.dwellSeconds(chrome), 50);
    EXPECT_EQ(tracker.displayName(chrome), "Meet");
    // An app without a name keeps "Unknown" until a name is seen.
    EXPECT_EQ(tracker.displayName(xcode), "Unknown");
    // A name seen at 60 sticks, and the nameless tick at 70 does not erase it.
    run(tracker, { { 60, inFront(xcode, QStringLiteral("Xcode")) }, { 70, inFront(xcode) } });
    EXPECT_EQ(tracker.displayName(xcode), "Xcode");
    EXPECT_EQ(tracker.displayName(QStringLiteral("never.seen")), "Unknown");
}

TEST(SessionAppUsageTrackerTest, ResetForgetsEverything)
{
    SessionAppUsageTracker tracker;
    run(tracker, { { 0, inFront(xcode, QStringLiteral("Xcode")) }, { 100, inFront(xcode) } });
    tracker.reset();
    EXPECT_EQ(tracker.dwellSeconds(xcode), 0);
    EXPECT_EQ(tracker.displayName(xcode), "Unknown");
    EXPECT_FALSE(tracker.currentBundleID());
    // After reset nothing is in progress, so a summary with an app in front still has no entries.
    EXPECT_TRUE(tracker.usageSummary(inFront(xcode), at(200), 0).entries.empty());
    // The next tick starts a new interval instead of crediting the time since the reset.
    run(tracker, { { 300, inFront(xcode) }, { 301, inFront(xcode) } });
    // 1 s, not the 201 s since the tick at 100.
    EXPECT_EQ(tracker.dwellSeconds(xcode), 1);
}

TEST(SessionAppUsageTrackerTest, SummaryListsLargestDwellFirstAndWholeMinutesSinceActivity)
{
    SessionAppUsageTracker tracker;
    run(tracker,
        { { 0, inFront(xcode, QStringLiteral("Xcode")) }, { 100, inFront(chrome, QStringLiteral("Chrome")) },
            { 400, inFront(QStringLiteral("com.figma.Desktop"), QStringLiteral("Figma")) } });
    ActivitySnapshot now = inFront(QStringLiteral("com.figma.Desktop"));
    now.lastActivityAt = at(450 - 150);
    // The summary adds the 50 s in progress to the app from the tick at 400. It takes that app's
    // name from the tracker, because this snapshot has none, and sorts entries by dwell, largest
    // first.
    const AppUsageSummary summary = tracker.usageSummary(now, at(450), 450);
    EXPECT_EQ(summary.entries,
        (std::vector<AppUsageEntry> { entry("com.google.Chrome", "Chrome", 300),
            entry("com.apple.dt.Xcode", "Xcode", 100), entry("com.figma.Desktop", "Figma", 50) }));
    // 150 s since the last activity rounds down to 2 whole minutes.
    EXPECT_EQ(summary.minutesSinceLastActivity, 2);

    now.lastActivityAt = at(451);
    // An activity time after the summary time yields 0 rather than a negative count.
    EXPECT_EQ(tracker.usageSummary(now, at(450), 450).minutesSinceLastActivity, 0);
}

TEST(SessionAppUsageTrackerTest, FeaturedAppsArePromptWorthyWorkApps)
{
    const std::vector<AppUsageEntry> session { entry("com.spotify.client", "Spotify", 1200),
        entry("com.apple.dt.Xcode", "Xcode", 900), entry("com.tinyspeck.slackmacgap", "Slack", 400),
        entry("com.figma.Desktop", "Figma", 350), entry("com.apple.Notes", "Notes", 200) };
    // The music player is skipped as non-work. Notes at 200 s falls below the 300 s threshold.
    // Minutes are rounded down: 900 s gives 15, 400 s gives 6, and 350 s gives 5. The limit then
    // caps how many of the rest are kept.
    EXPECT_EQ(SessionAppUsageTracker::featuredApps(3, session, 1800),
        (std::vector<PromptAppUsage> { { "com.apple.dt.Xcode", "Xcode", 15 },
            { "com.tinyspeck.slackmacgap", "Slack", 6 }, { "com.figma.Desktop", "Figma", 5 } }));
    EXPECT_EQ(SessionAppUsageTracker::featuredApps(1, session, 1800),
        (std::vector<PromptAppUsage> { { "com.apple.dt.Xcode", "Xcode", 15 } }));
    EXPECT_TRUE(SessionAppUsageTracker::featuredApps(0, session, 1800).empty());
    // The leading entry is the music player, but primaryApp passes over it to return the first
    // work app.
    EXPECT_EQ(SessionAppUsageTracker::primaryApp(session, 1800), entry("com.apple.dt.Xcode", "Xcode", 900));

    const std::vector<AppUsageEntry> leisure { entry("com.apple.finder", "Finder", 900),
        entry("com.apple.Music", "Music", 600) };
    EXPECT_TRUE(SessionAppUsageTracker::featuredApps(3, leisure, 1800).empty());
    // When no entry is a work app, primaryApp falls back to the leading entry instead of returning
    // nothing.
    EXPECT_EQ(SessionAppUsageTracker::primaryApp(leisure, 1800), entry("com.apple.finder", "Finder", 900));
    EXPECT_EQ(SessionAppUsageTracker::primaryApp({}, 1800), std::nullopt);
}

TEST(SessionAppUsageTrackerTest, FeaturedAppsNeedTheLargerOfATenthAnd300Seconds)
{
    struct Case {
        double sessionDuration;
        double dwell;
        bool featured;
    };
    const Case cases[] = {
        { 1200, 299, false },
        { 1200, 300, true },
        { 1800, 300, true },
        { 5000, 499.9, false },
        { 5000, 500, true },
        // Exactly a tenth of a session whose tenth is not a round number of seconds.
        { 5005, 500.5, true },
        { 5005, 500.49999999999994, false },
        { 0, 300, true },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.dwell) + " s of " + std::to_string(c.sessionDuration));
        const std::vector<AppUsageEntry> entries { AppUsageEntry { xcode, QStringLiteral("Xcode"), c.dwell } };
        EXPECT_EQ(SessionAppUsageTracker::featuredApps(3, entries, c.sessionDuration).size(), c.featured ? 1u : 0u);
    }
}
