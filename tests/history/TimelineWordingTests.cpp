/*
 * Pins the wording of the history timeline: duration text, day labels and headers, recovery titles
 * and detail lines, focus captions, peak-load lines and passed-prompt text. Every test runs under
 * a US English locale and a time zone held by the fixture, so weekday names, "3:45 PM" times and
 * day boundaries come out the same on any machine. The helpers build sessions and focus groups
 * that all start on Monday 16 March 2026 at 15:45 local time, which is why each detail list ends
 * with "Monday 3:45 PM".
 */
#include "history/HistoryFixture.h"
#include "history/TimelineAssembly.h"
#include "history/TimelineWording.h"
#include "model/L10n.h"
#include "persistence/StoredRecoverySession.h"

#include <QLocale>
#include <QSet>
#include <gtest/gtest.h>

namespace {

class TimelineWordingTest : public testing::Test {
protected:
    void SetUp() override { L10n::setLocale(QLocale(QLocale::English, QLocale::UnitedStates)); }

    static Date local(int year, int month, int day, int hour = 0, int minute = 0)
    {
        return HistoryFixture::local(year, month, day, hour, minute);
    }

    static StoredRecoverySession& recovery(const char* type, bool done, double completed, double planned = 300)
    {
        // Each call appends to a function-local static vector that lives for the whole process, so
        // the reference returned below stays valid after the call ends.
        static std::vector<std::unique_ptr<StoredRecoverySession>> rows;
        // The type passed here is always walk. The title under test comes from the raw type string
        // set next, which is how an unknown string such as "juggle" reaches the wording.
        rows.push_back(std::make_unique<StoredRecoverySession>(QUuid::createUuid(), local(2026, 3, 16, 15, 45),
            std::nullopt, RecoveryType::walk, planned, completed, done));
        rows.back()->typeRawValue = QString::fromUtf8(type);
        return *rows.back();
    }

    static FocusGroup group(AppCategory category, double duration, qint64 peak = 0, int sessions = 1)
    {
        return FocusGroup { QUuid::createUuid(), QStringLiteral("com.example.app"), QStringLiteral("Example"), category,
            local(2026, 3, 16, 15, 45), duration, sessions, peak };
    }

    ScopedTimeZone m_zone { "Europe/Berlin" };
};

}

TEST_F(TimelineWordingTest, DurationTextDropsLeftoverSeconds)
{
    // Traced: 59.4 s stays under a minute but 59.5 s reads "1 min", so sub-minute values round
    // rather than truncate. 119 s is still "1 min". Past an hour, whole leftover minutes show but
    // seconds do not: 7325 s = 2 h + 2 min + 5 s gives "2h 2m", and 3659 s gives "1h".
    const std::pair<double, const char*> cases[] = { { 0, "<1 min" }, { 59.4, "<1 min" }, { 59.5, "1 min" },
        { 119, "1 min" }, { 3599, "59 min" }, { 3600, "1h" }, { 3659, "1h" }, { 3660, "1h 1m" }, { 7325, "2h 2m" } };
    for (const auto& [seconds, text] : cases)
        EXPECT_EQ(TimelineWording::durationText(seconds), QString::fromUtf8(text)) << seconds;
}

TEST_F(TimelineWordingTest, DayLabelNamesRecentDaysAndDatesOlderDays)
{
    const Date now = local(2026, 3, 18, 16);
    // With now on Wednesday 18 March, that day and the day before get relative names. Two to six
    // days back get weekday names, and seven days back (Wednesday 11 March) switches to the short
    // dated form.
    const std::pair<Date, const char*> cases[] = {
        { local(2026, 3, 18), "Today" },
        { local(2026, 3, 17, 23, 59), "Yesterday" },
        { local(2026, 3, 16), "Monday" },
        { local(2026, 3, 12), "Thursday" },
        { local(2026, 3, 11), "Wed, Mar 11" },
    };
    for (const auto& [day, text] : cases)
        EXPECT_EQ(TimelineWording::dayLabel(day, now), QString::fromUtf8(text)) << text;
}

TEST_F(TimelineWordingTest, DayHeaderShowsOnlyTheTotalsThatMatter)
{
    const Date now = local(2026, 3, 18, 16);
    struct Case {
        double focus;
        int breaks;
        int passed;
        const char* shown;
        const char* accessible;
    };
    const Case cases[] = {
        { 59, 0, 1, "Today", "Today" },
        { 30, 2, 0, "Today · 2 breaks", "Today, 2 breaks" },
        { 3900, 1, 2, "Today · 1h 5m focus · 1 break · 2 passed by", "Today, 1h 5m focus, 1 break, 2 passed by" },
        { 60, 0, 3, "Today · 1 min focus · 3 passed by", "Today, 1 min focus, 3 passed by" },
    };
    // The first case shows that 59 s of focus adds no focus part, and with no breaks that header
    // is the bare label even though one prompt passed by.
    for (const Case& c : cases) {
        const DayBucket bucket { QString(), local(2026, 3, 18), {}, c.focus, c.breaks, c.passed };
        const TimelineWording::DayHeader header = TimelineWording::dayHeader(bucket, now);
        QStringList parts;
        // Joining the non-empty fields with single spaces rebuilds the visible line, so the
        // expectations check the combined text rather than how separators are split across the
        // fields.
        for (const QString& part : { header.label, header.separator, header.focus, header.breaks, header.passed }) {
            if (!part.isEmpty())
                parts << part;
        }
        EXPECT_EQ(parts.join(QLatin1Char(' ')), QString::fromUtf8(c.shown));
        EXPECT_EQ(TimelineWording::dayAccessibilityLabel(bucket, now), QString::fromUtf8(c.accessible));
    }
}

TEST_F(TimelineWordingTest, RecoveryTitlesFollowTypeCompletionAndLength)
{
    struct Case {
        const char* type;
        bool done;
        double completed;
        const char* title;
    };
    // Thresholds traced from these rows: a completed walk becomes "long" at 1200 s, and an
    // unfinished one is "brief" at any length. Runs split at 300 s unfinished and 1200 s
    // completed. Stretches split at 480 s completed and 120 s unfinished, and breathing at 300 s
    // completed and 60 s unfinished. Hydration and eyes have one title each, and an unrecognised
    // raw type is worded as a walk.
    const Case cases[] = {
        { "walk", true, 1199, "A walk outside" },
        { "walk", true, 1200, "A long walk outside" },
        { "walk", false, 5000, "A brief walk" },
        { "run", false, 299, "A run break" },
        { "run", false, 300, "A short run" },
        { "run", true, 1199, "A run outside" },
        { "run", true, 1200, "A proper run" },
        { "stretch", true, 479, "A gentle stretch" },
        { "stretch", true, 480, "A long stretch" },
        { "stretch", false, 119, "A gentle stretch" },
        { "stretch", false, 120, "A quick stretch" },
        { "hydration", false, 0, "A moment to hydrate" },
        { "eyes", true, 20, "A pause for your eyes" },
        { "breathe", true, 299, "A breathing pause" },
        { "breathe", true, 300, "A long breathing pause" },
        { "breathe", false, 59, "A breathing pause" },
        { "breathe", false, 60, "A short breathing pause" },
        { "juggle", true, 1200, "A long walk outside" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.type) + " " + std::to_string(c.completed) + (c.done ? " done" : ""));
        EXPECT_EQ(TimelineWording::recoveryTitle(recovery(c.type, c.done, c.completed)), QString::fromUtf8(c.title));
    }
}

TEST_F(TimelineWordingTest, RecoveryDetailLines)
{
    // A completed break shows completed against planned minutes plus a reflection line. An
    // unfinished one shows how long it ran, or "Didn't get going" when nothing was completed, as
    // 0.4 s versus 0 s shows.
    EXPECT_EQ(TimelineWording::recoveryDetailLines(recovery("walk", true, 300), ReflectionOutcome::better),
        (QStringList { "5 min of 5 min planned", "Afterwards you felt better", "Monday 3:45 PM" }));
    EXPECT_EQ(TimelineWording::recoveryDetailLines(recovery("walk", false, 0.4), std::nullopt),
        (QStringList { "Stopped after <1 min", "Monday 3:45 PM" }));
    EXPECT_EQ(TimelineWording::recoveryDetailLines(recovery("walk", false, 0), std::nullopt),
        (QStringList { "Didn't get going", "Monday 3:45 PM" }));
}

TEST_F(TimelineWordingTest, FocusCaptionsByCategoryAndLength)
{
    const QStringList shortPhrases { "Back in Example", "Briefly in Example", "A moment in Example" };
    // Under 600 s the caption is one of three short phrases, so only membership is checked.
    // Meetings keep their wording even at 30 s, and communication falls to the generic "Time in".
    EXPECT_TRUE(shortPhrases.contains(TimelineWording::focusCaption(group(AppCategory::deepWork, 599))));
    EXPECT_TRUE(shortPhrases.contains(TimelineWording::focusCaption(group(AppCategory::design, 30))));
    EXPECT_EQ(TimelineWording::focusCaption(group(AppCategory::deepWork, 600)), "Deep focus in Example");
    EXPECT_EQ(TimelineWording::focusCaption(group(AppCategory::design, 600)), "Designing in Example");
    EXPECT_EQ(TimelineWording::focusCaption(group(AppCategory::meeting, 30)), "Meeting in Example");
    EXPECT_EQ(TimelineWording::focusCaption(group(AppCategory::communication, 5000)), "Time in Example");
}

TEST_F(TimelineWordingTest, ShortPhraseComesFromAStableHashOfTheId)
{
    // FNV-1a of the RFC 4122 bytes: fixed values, so the phrase is the same in every process.
    FocusGroup stretch = group(AppCategory::deepWork, 300);
    stretch.id = QUuid(QStringLiteral("{6f1c2a9e-4d3b-4b8e-9a51-0c7d2e6f8a13}"));
    EXPECT_EQ(TimelineWording::stableHash(stretch.id), 0x2226b2e3985ecf8dULL);
    // The phrase follows the id, not the duration: the same id gives the same phrase at 300 s and
    // at 420 s.
    EXPECT_EQ(TimelineWording::focusCaption(stretch), "Back in Example");
    stretch.totalDuration = 420;
    EXPECT_EQ(TimelineWording::focusCaption(stretch), "Back in Example");
    // Every phrase is reachable.
    QSet<QString> seen;
    for (int i = 0; i < 64; ++i) {
        stretch.id = QUuid::createUuid();
        seen.insert(TimelineWording::focusCaption(stretch));
    }
    EXPECT_EQ(seen.size(), 3);
}

TEST_F(TimelineWordingTest, PeakLoadLevelsAndRunningHot)
{
    struct Case {
        qint64 peak;
        const char* line; // nullptr: no peak line
        bool hot;
    };
    // Peak load maps 1–40 to Fresh, 41–70 to Focused, 71–85 to Fatigued and 86 and up to
    // Overloaded. Only Overloaded counts as running hot, and a zero peak leaves the line out.
    const Case cases[] = { { 0, nullptr, false }, { 1, "Peak load: Fresh", false }, { 40, "Peak load: Fresh", false },
        { 41, "Peak load: Focused", false }, { 70, "Peak load: Focused", false }, { 71, "Peak load: Fatigued", false },
        { 85, "Peak load: Fatigued", false }, { 86, "Peak load: Overloaded", true } };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.peak);
        const FocusGroup stretch = group(AppCategory::deepWork, 3900, c.peak, 3);
        const QStringList lines = TimelineWording::focusDetailLines(stretch, QStringLiteral("Deep focus in Example"));
        // Lines come in a fixed order: caption, duration with session count (3900 s reads "1h
        // 5m"), optional peak line, then the start weekday and time.
        QStringList expected { "Deep focus in Example", "1h 5m across 3 sessions" };
        if (c.line)
            expected << QString::fromUtf8(c.line);
        expected << "Monday 3:45 PM";
        EXPECT_EQ(lines, expected);
        EXPECT_EQ(TimelineWording::ranHot(stretch), c.hot);
    }
    // With an empty caption, index 1 still holds the duration line, and one session is worded in
    // the singular.
    EXPECT_EQ(
        TimelineWording::focusDetailLines(group(AppCategory::deepWork, 60), QString())[1], "1 min across 1 session");
}

TEST_F(TimelineWordingTest, PassedPromptDetailByLevel)
{
    // Levels 1, 3 and 4 get their own phrase. Levels 0 and 2 and the out-of-range 9 fall back to
    // "A suggested break", and every phrase carries the same closing clause.
    const std::pair<qint64, const char*> cases[] = { { 0, "A suggested break" }, { 1, "A light nudge" },
        { 2, "A suggested break" }, { 3, "A strong nudge" }, { 4, "A long-break nudge" }, { 9, "A suggested break" } };
    for (const auto& [level, phrase] : cases) {
        EXPECT_EQ(TimelineWording::passedPromptDetail(level),
            QString::fromUtf8(phrase) + QString::fromUtf8(" — you stayed with the work."));
    }
}
