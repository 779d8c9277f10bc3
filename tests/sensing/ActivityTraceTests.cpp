/*
 * Checks the reader for activity traces, which hold one JSON probe per line, and the player that
 * replays a parsed trace. Parsing yields records plus issues keyed by line number. A field a line
 * leaves out carries over from the previous record, except the event counts, and a rejected line
 * changes nothing. The round-trip and random-damage tests check that parse reads back toJsonLines
 * output and that kept records hold their invariants. The player test drives a fake backend and
 * input source off a manual clock and checks the notices and per-second ticks the player fires.
 */
#include "sensing/ActivityTrace.h"
#include "sensing/BundleIdentifier.h"

#include "support/ActivityTracePlayer.h"
#include "support/FakeInputEventSource.h"
#include "support/FakeSensingBackend.h"
#include "support/ManualClock.h"
#include "support/TestEnvironment.h"

#include <QFile>
#include <QRandomGenerator>
#include <gtest/gtest.h>

namespace {

TEST(ActivityTrace, OmittedFieldsCarryOverExceptCounts)
{
    auto trace = ActivityTrace::parse(
        R"({"t": 100, "app": "com.microsoft.VSCode", "name": "VS Code", "pointerIdle": 2, "keys": 5}
{"t": 101, "clicks": 2}

{"t": 102, "app": "com.apple.finder", "locked": true}
{"t": 103, "app": null, "name": "Untitled", "pointerIdle": null, "locked": false, "sleeping": true}
{"t": 104, "name": null, "scrolls": 3})");
    ASSERT_TRUE(trace.issues().empty());
    ASSERT_EQ(trace.records().size(), 5u);
    const auto& r = trace.records();

    EXPECT_EQ(r[0].frontmost, (RunningApplication { "com.microsoft.VSCode", "VS Code" }));
    // pointerIdle is seconds since the pointer last moved, so the record stores t minus it: 100 -
    // 2 = 98.
    EXPECT_EQ(r[0].pointerMovedAt, Date::fromReference(98));
    EXPECT_EQ(r[0].keys, 5);

    EXPECT_EQ(r[1].frontmost, r[0].frontmost);
    EXPECT_EQ(r[1].pointerMovedAt, Date::fromReference(98)); // the pointer has not moved since
    EXPECT_EQ(r[1].keys, 0);
    EXPECT_EQ(r[1].clicks, 2);

    // Changing the app without giving a name drops the old name rather than pairing it with the
    // new identifier.
    EXPECT_EQ(r[2].frontmost, (RunningApplication { "com.apple.finder", std::nullopt })); // new app, no name
    EXPECT_TRUE(r[2].locked);

    EXPECT_EQ(r[3].frontmost, (RunningApplication { std::nullopt, "Untitled" }));
    // A null clears a carried value; pointerIdle null removes the pointer time entirely instead of
    // falling back to an older one.
    EXPECT_EQ(r[3].pointerMovedAt, std::nullopt);
    EXPECT_FALSE(r[3].locked);
    EXPECT_TRUE(r[3].sleeping);

    // With app already null, a null name leaves nothing in the application, so frontmost itself
    // becomes empty; sleeping, set on the line before, carries over.
    EXPECT_EQ(r[4].frontmost, std::nullopt);
    EXPECT_EQ(r[4].scrolls, 3);
    EXPECT_TRUE(r[4].sleeping);
}

TEST(ActivityTrace, TimesAsReferenceSecondsOrIsoDates)
{
    ScopedTimeZone zone("Europe/Berlin");
    // Four accepted forms: UTC with Z, an explicit offset (11:00:01 at +01:00 is 10:00:01 UTC), no
    // offset, which is read in the local zone, and a bare number taken as reference seconds.
    auto trace = ActivityTrace::parse(R"({"t": "2026-03-09T10:00:00Z"}
{"t": "2026-03-09T11:00:01+01:00"}
{"t": "2026-03-09T11:00:02"}
{"t": 795000000})");
    ASSERT_TRUE(trace.issues().empty());
    ASSERT_EQ(trace.records().size(), 4u);
    Date tenUtc = Date::fromQDateTime(QDateTime(QDate(2026, 3, 9), QTime(10, 0), Qt::UTC));
    EXPECT_EQ(trace.records()[0].time, tenUtc);
    EXPECT_EQ(trace.records()[1].time, tenUtc + 1);
    EXPECT_EQ(trace.records()[2].time, tenUtc + 2); // local time in Berlin, UTC+1 in March
    EXPECT_EQ(trace.records()[3].time, Date::fromReference(795000000));
}

// Each bad line is reported with its number and skipped; the lines around it are kept and the bad
// line leaves nothing behind for the next one to carry over.
TEST(ActivityTrace, BadLinesAreReportedAndSkipped)
{
    // Each bad line is paired with a fragment its issue message must contain, matched by substring
    // rather than by the whole message.
    struct {
        const char* line;
        const char* messagePart;
    } const cases[] = {
        { R"({"t": 100, "app": "com.x.y", "ke)", "not valid JSON" },
        { R"([1, 2])", "not a JSON object" },
        { R"({"app": "com.x.y"})", "missing \"t\"" },
        { R"({"t": "yesterday"})", "\"t\" must be" },
        { R"({"t": 5})", "not after the previous probe" },
        { R"({"t": 10})", "not after the previous probe" },
        { R"({"t": 100, "app": "../../etc/passwd"})", "\"app\" may only hold" },
        { R"({"t": 100, "app": "com.x y"})", "\"app\" may only hold" },
        { R"({"t": 100, "app": "com.exämple"})", "\"app\" may only hold" },
        { R"({"t": 100, "app": ""})", "\"app\" may only hold" },
        { R"({"t": 100, "app": 7})", "\"app\" must be a string" },
        { R"({"t": 100, "name": false})", "\"name\" must be" },
        { R"({"t": 100, "pointerIdle": -1})", "\"pointerIdle\" must be" },
        { R"({"t": 100, "keys": -1})", "\"keys\" must be a whole number" },
        { R"({"t": 100, "clicks": 1.5})", "\"clicks\" must be a whole number" },
        { R"({"t": 100, "scrolls": 1e12})", "\"scrolls\" must be a whole number" },
        { R"({"t": 100, "keys": "3"})", "\"keys\" must be a whole number" },
        { R"({"t": 100, "locked": 1})", "\"locked\" must be true or false" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        QByteArray text
            = QByteArray(R"({"t": 10, "app": "com.good.app", "name": "Good"})") + "\n" + c.line + "\n" + R"({"t": 11})";
        auto trace = ActivityTrace::parse(text);
        ASSERT_EQ(trace.issues().size(), 1u);
        EXPECT_EQ(trace.issues()[0].line, 2);
        EXPECT_TRUE(trace.issues()[0].message.contains(QLatin1String(c.messagePart)))
            << trace.issues()[0].message.toStdString();
        ASSERT_EQ(trace.records().size(), 2u);
        EXPECT_EQ(trace.records()[1].time, Date::fromReference(11));
        EXPECT_EQ(trace.records()[1].frontmost, (RunningApplication { "com.good.app", "Good" }));
    }
}

TEST(ActivityTrace, TruncatedLastLineIsReportedWithItsNumber)
{
    auto trace = ActivityTrace::parse("{\"t\": 1}\r\n{\"t\": 2}\n\n{\"t\": 3, \"app\": \"com.");
    ASSERT_EQ(trace.records().size(), 2u);
    ASSERT_EQ(trace.issues().size(), 1u);
    EXPECT_EQ(trace.issues()[0].line, 4);
}

TEST(ActivityTrace, WritesWhatItReads)
{
    // The sample covers a fractional time, a null app with a name, cleared fields and all three
    // counts, so the writer must express each in a form the parser reads back.
    ActivityTrace original = ActivityTrace::parse(
        R"({"t": 100, "app": "com.microsoft.VSCode", "name": "VS Code", "pointerIdle": 0.5, "keys": 4, "clicks": 1, "scrolls": 9}
{"t": 100.5, "app": null, "name": "No identifier", "locked": true}
{"t": 130, "name": null, "pointerIdle": null, "sleeping": true})");
    ASSERT_TRUE(original.issues().empty());
    // Records are compared, not text, so the layout of the written lines is not fixed by this
    // test.
    ActivityTrace copy = ActivityTrace::parse(original.toJsonLines());
    EXPECT_TRUE(copy.issues().empty());
    EXPECT_EQ(copy.records(), original.records());
}

TEST(ActivityTrace, LoadReportsAnUnreadableFile)
{
    TempXdgDirs dirs;
    // load yields a value only when the file can be read; a missing file gives no value rather
    // than an empty trace.
    auto missing = ActivityTrace::load(dirs.root() + "/missing.jsonl");
    EXPECT_FALSE(missing.hasValue());

    QFile file(dirs.root() + "/day.jsonl");
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("{\"t\": 1, \"keys\": 2}\n");
    file.close();
    auto loaded = ActivityTrace::load(file.fileName());
    ASSERT_TRUE(loaded.hasValue());
    EXPECT_EQ(loaded->records().size(), 1u);
}

// Damaged traces never crash the reader, and whatever it keeps is well-formed.
TEST(ActivityTrace, SurvivesRandomDamage)
{
    const QByteArray valid
        = R"({"t": 100, "app": "com.microsoft.VSCode", "name": "VS Code", "pointerIdle": 0.5, "keys": 4}
{"t": 101, "clicks": 1, "locked": true}
{"t": 102.5, "app": null, "scrolls": 2, "sleeping": false}
)";
    // A fixed seed makes every damaged input reproducible when an assertion fails.
    QRandomGenerator random(20260309);
    for (int round = 0; round < 2000; ++round) {
        QByteArray damaged = valid;
        // One to eight edits per round, each replacing a byte with any value, deleting one to five
        // bytes, or cutting the text at a random position.
        int edits = 1 + random.bounded(8);
        for (int i = 0; i < edits; ++i) {
            int at = random.bounded(damaged.size());
            switch (random.bounded(3)) {
            case 0:
                damaged[at] = static_cast<char>(random.bounded(256));
                break;
            case 1:
                damaged.remove(at, 1 + random.bounded(5));
                break;
            default:
                damaged.truncate(at);
                break;
            }
            // Stop once the text is empty, since bounded would have no position left to pick for
            // the next edit.
            if (damaged.isEmpty())
                break;
        }
        ActivityTrace trace = ActivityTrace::parse(damaged);
        // Whatever survives must still meet what parse guarantees for good input: strictly rising
        // times, only acceptable identifiers and key counts from 0 to maxEventsPerSecond.
        for (std::size_t i = 0; i < trace.records().size(); ++i) {
            const auto& record = trace.records()[i];
            if (i > 0) {
                ASSERT_GT(record.time, trace.records()[i - 1].time);
            }
            if (record.frontmost && record.frontmost->bundleIdentifier) {
                ASSERT_TRUE(BundleIdentifier::isAcceptable(*record.frontmost->bundleIdentifier));
            }
            ASSERT_GE(record.keys, 0);
            ASSERT_LE(record.keys, ActivityTrace::maxEventsPerSecond);
        }
        for (const auto& issue : trace.issues()) {
            ASSERT_GE(issue.line, 1);
            // Issue lines must lie between 1 and the newline count plus one, so an unterminated
            // last line still has a valid number.
            ASSERT_LE(issue.line, damaged.count('\n') + 1);
        }
    }
}

// Records what the desktop notices arrive as, with the time they arrive at.
class NoticeLog final : public SensingObserver {
public:
    // Keeps a reference, so the clock must outlive the log.
    explicit NoticeLog(const ManualClock& clock)
        : m_clock(clock)
    {
    }
    // Each entry pairs a notice label with the clock's reference seconds when the notice arrived.
    std::vector<std::pair<QString, double>> notices;

    void applicationActivated(const std::optional<RunningApplication>& application) override
    {
        // A missing application, or one without an identifier, is logged as "activate -".
        add("activate " + application.value_or(RunningApplication {}).bundleIdentifier.value_or("-"));
    }
    void systemWillSleep() override { add("sleep"); }
    void systemDidWake() override { add("wake"); }
    void screenLocked() override { add("lock"); }
    void screenUnlocked() override { add("unlock"); }

private:
    void add(const QString& what) { notices.emplace_back(what, m_clock.now().secondsSinceReferenceDate); }
    const ManualClock& m_clock;
};

TEST(ActivityTracePlayer, FiresNoticesAtTheirProbesAndStepsEverySecond)
{
    auto trace = ActivityTrace::parse(R"({"t": 1000, "app": "com.microsoft.VSCode", "keys": 3}
{"t": 1002.5, "locked": true}
{"t": 1003, "sleeping": true}
{"t": 1006, "sleeping": false, "app": "com.apple.finder"}
{"t": 1007, "locked": false, "clicks": 2})");
    ASSERT_TRUE(trace.issues().empty());

    // The clock starts ten seconds before the first probe, yet the first tick is expected at 1000,
    // so the player does not tick through the gap before the trace.
    ManualClock clock(Date::fromReference(990));
    FakeSensingBackend backend(clock);
    FakeInputEventSource input;
    NoticeLog log(clock);
    backend.setObserver(&log);
    int localEvents = 0;
    // Input delivered while the global source is stopped reaches this local monitor, which is how
    // the three keys at 1000 are counted.
    backend.installLocalInputMonitor([&](InputEventKind) { ++localEvents; });

    ActivityTracePlayer player(trace, clock, backend, input);
    std::vector<double> seconds;
    player.onSecond = [&](Date at) { seconds.push_back(at.secondsSinceReferenceDate); };
    player.playUntil(Date::fromReference(1003));
    // Ticks fall on whole seconds from the first probe, with an extra tick at each probe between
    // them, here 1002.5.
    EXPECT_EQ(seconds, (std::vector<double> { 1000, 1001, 1002, 1002.5, 1003 }));
    EXPECT_EQ(localEvents, 3); // the global source is not running

    int globalEvents = 0;
    // Once the global source is started, the two clicks of the last probe reach it.
    input.start([&](InputEventKind) { ++globalEvents; });
    player.playToEnd();
    EXPECT_EQ(seconds.back(), 1007);
    EXPECT_EQ(globalEvents, 2);
    EXPECT_TRUE(player.atEnd());
    // At the end, step returns false instead of advancing.
    EXPECT_FALSE(player.step());

    // At 1006 the wake fires before the activation that arrives on the same probe.
    const std::vector<std::pair<QString, double>> expected {
        { "activate com.microsoft.VSCode", 1000 },
        { "lock", 1002.5 },
        { "sleep", 1003 },
        { "wake", 1006 },
        { "activate com.apple.finder", 1006 },
        { "unlock", 1007 },
    };
    EXPECT_EQ(log.notices, expected);
}

}
