/*
 * Tests the calendar source that reads .ics files from the application's calendars folder under
 * the config home and from a calendar folder under the data home. It expands recurring events with
 * libical and answers how many minutes remain until the next meeting through CalendarService. The
 * fixture pins the local zone and a manual clock at 10:00 on a winter Monday, and each test writes
 * its files under a temporary XDG root. Questions go either through CalendarService, whose worker
 * answers later on the asking thread, or straight to IcalCalendarFiles, which keeps parsed files
 * and expansions between calls. Further tests bound the time spent on hostile files and check that
 * destroying a source stops its worker without a late callback.
 */
#include "platform/IcalCalendarFiles.h"
#include "platform/IcalCalendarSource.h"
#include "services/CalendarService.h"

#include "support/CalendarPrinters.h"
#include "support/CraftedCalendar.h"
#include "support/LogCapture.h"
#include "support/ManualClock.h"
#include "support/TestEnvironment.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTest>
#include <QThread>
#include <algorithm>
#include <gtest/gtest.h>

namespace {

// Wraps event text in a minimal VCALENDAR with CRLF line endings. Callers supply complete lines.
QByteArray calendar(const QByteArray& body)
{
    return "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Sorvane tests//EN\r\n" + body + "END:VCALENDAR\r\n";
}

// Adds a UID and a fixed DTSTAMP. The given lines must end in CRLF themselves.
QByteArray event(const QByteArray& uid, const QByteArray& lines)
{
    return "BEGIN:VEVENT\r\nUID:" + uid + "\r\nDTSTAMP:20260101T000000Z\r\n" + lines + "END:VEVENT\r\n";
}

// A zone of the file's own, under a name the system does not know, in summer time from July.
const QByteArray berlinZone = "BEGIN:VTIMEZONE\r\nTZID:Custom Berlin\r\n"
                              "BEGIN:STANDARD\r\nDTSTART:19701025T030000\r\nRRULE:FREQ=YEARLY;BYMONTH=10;BYDAY=-1SU\r\n"
                              "TZOFFSETFROM:+0200\r\nTZOFFSETTO:+0100\r\nTZNAME:CET\r\nEND:STANDARD\r\n"
                              "BEGIN:DAYLIGHT\r\nDTSTART:19700329T020000\r\nRRULE:FREQ=YEARLY;BYMONTH=3;BYDAY=-1SU\r\n"
                              "TZOFFSETFROM:+0100\r\nTZOFFSETTO:+0200\r\nTZNAME:CEST\r\nEND:DAYLIGHT\r\n"
                              "END:VTIMEZONE\r\n";

// These paths are relative to the temporary XDG root. The first two sit in the config home's
// calendars folder, and the third sits in the data-home folder the source also reads.
const QByteArray ownFile = "config/com.sorvane.app/calendars/work.ics";
const QByteArray ownSecondFile = "config/com.sorvane.app/calendars/home.ics";
const QByteArray evolutionFile = "data/evolution/calendar/system/calendar.ics";

struct File {
    QByteArray path; // under the temporary XDG root
    QByteArray text;
};

// Creates missing parent folders and overwrites the file. An ASSERT failure inside this void
// helper only returns from the helper, not from the calling test.
void write(const TempXdgDirs& dirs, const File& file)
{
    const QString path = dirs.root() + QLatin1Char('/') + QString::fromUtf8(file.path);
    ASSERT_TRUE(QDir().mkpath(QFileInfo(path).absolutePath()));
    QFile out(path);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
    out.write(file.text);
}

// Asks, lets the worker answer, and asks again: what the next evaluation sees.
std::optional<CalendarContext> answer(CalendarService& service, int withinMinutes = 30)
{
    service.currentContext(withinMinutes);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !service.isFetching(); }, 60000));
    return service.currentContext(withinMinutes);
}

// expected holds the minutes until the next meeting and its title. Empty braces, a default
// CalendarContext, stand for no meeting in the window.
struct IcsCase {
    const char* name;
    std::vector<File> files;
    int withinMinutes;
    CalendarContext expected;
};

// Monday 9 March 2026, 10:00 in Berlin (CET, UTC+1).
class IcalCalendarSourceTest : public testing::Test {
protected:
    // Pins the local zone, so floating times (no TZID, no trailing Z) are read as Berlin
    // wall-clock time.
    ScopedTimeZone zone { "Europe/Berlin" };
    // At 10:00 local time it is 09:00 UTC. So an event at 09:14:59Z is 14 minutes 59 seconds
    // ahead, and the first case expects 14.
    ManualClock clock { ManualClock::localDate(2026, 3, 9, 10, 0) };
};

TEST_F(IcalCalendarSourceTest, NextEventFromCalendarFiles)
{
    const QByteArray weeklySync = event("weekly-1",
        "SUMMARY:Weekly sync\r\nDTSTART;TZID=Europe/Berlin:20250106T102000\r\n"
        "DTEND;TZID=Europe/Berlin:20250106T110000\r\nRRULE:FREQ=WEEKLY;BYDAY=MO\r\n");
    // Lines longer than the parser reads at once, folded onto further lines.
    const QString longTitle = QStringLiteral("A title that runs on past a hundred bytes, written by a calendar program "
                                             "that folds its lines only where they pass one hundred bytes, so that the "
                                             "title takes two lines");
    // Inserts CRLF plus a space at byte 100. The step of 102 skips past the three inserted bytes,
    // so each continuation line is 100 bytes including its leading space.
    auto folded = [](QByteArray line) {
        for (qsizetype at = 100; at < line.size(); at += 102)
            line.insert(at, "\r\n ");
        return line;
    };
    // The event starts at 09:10 UTC, 10 minutes after the clock. Later cases reuse the same text
    // with LF or CR endings and a byte order mark.
    const QByteArray longLines
        = calendar(event("long", folded("SUMMARY:" + longTitle.toUtf8()) + "\r\nDTSTART:20260309T091000Z\r\n"));
    // Worked cases: the weekly sync repeats on Mondays at 10:20, so today's instance is 20 minutes
    // off. Planning began in summer time at 10:07 in the file's own zone and still reads 7 in
    // winter. A start at 09:59, or a daily 09:55 lasting an hour, has begun and is not next.
    // All-day events never count. 10:16 falls outside a 15-minute window.
    const std::vector<IcsCase> cases = {
        { "single event in UTC",
            { { ownFile,
                calendar(event(
                    "single", "SUMMARY:Design review\r\nDTSTART:20260309T091459Z\r\nDTEND:20260309T094500Z\r\n")) } },
            30, { 14, QStringLiteral("Design review") } },
        { "weekly event expanded to today", { { ownFile, calendar(weeklySync) } }, 30,
            { 20, QStringLiteral("Weekly sync") } },
        { "weekly event in the file's own zone, begun in summer time",
            { { ownFile,
                calendar(berlinZone
                    + event("weekly-2",
                        "SUMMARY:Planning\r\nDTSTART;TZID=Custom Berlin:20250707T100700\r\n"
                        "DURATION:PT30M\r\nRRULE:FREQ=WEEKLY\r\n")) } },
            30, { 7, QStringLiteral("Planning") } },
        { "today's instance removed",
            { { ownFile,
                calendar(event("weekly-3",
                    "SUMMARY:Weekly sync\r\nDTSTART;TZID=Europe/Berlin:20250106T102000\r\n"
                    "DTEND;TZID=Europe/Berlin:20250106T110000\r\nRRULE:FREQ=WEEKLY;BYDAY=MO\r\n"
                    "EXDATE;TZID=Europe/Berlin:20260309T102000\r\n")) } },
            30, {} },
        { "today's instance moved",
            { { ownFile,
                calendar(weeklySync
                    + event("weekly-1",
                        "SUMMARY:Weekly sync (moved)\r\nRECURRENCE-ID;TZID=Europe/Berlin:20260309T102000\r\n"
                        "DTSTART;TZID=Europe/Berlin:20260309T102500\r\nDTEND;TZID=Europe/"
                        "Berlin:20260309T110000\r\n")) } },
            30, { 25, QStringLiteral("Weekly sync (moved)") } },
        { "all-day event alone",
            { { ownFile,
                calendar(event("all-day",
                    "SUMMARY:Conference\r\nDTSTART;VALUE=DATE:20260309\r\nDTEND;VALUE=DATE:20260310\r\n")) } },
            30, {} },
        { "weekly all-day event alone",
            { { ownFile,
                calendar(event("all-day-weekly",
                    "SUMMARY:Home office\r\nDTSTART;VALUE=DATE:20250106\r\nRRULE:FREQ=WEEKLY\r\n")) } },
            30, {} },
        { "event that started a minute ago is not next",
            { { ownFile,
                calendar(event("running", "SUMMARY:Running\r\nDTSTART:20260309T095900\r\nDTEND:20260309T103000\r\n")
                    + event("later", "SUMMARY:Later\r\nDTSTART:20260309T101200\r\nDTEND:20260309T103000\r\n")) } },
            30, { 12, QStringLiteral("Later") } },
        { "daily instance under way is not next",
            { { ownFile,
                calendar(event("daily-running",
                    "SUMMARY:Focus block\r\nDTSTART:20250601T095500\r\nDURATION:PT1H\r\nRRULE:FREQ=DAILY\r\n")) } },
            30, {} },
        { "none within 15 minutes",
            { { ownFile,
                calendar(event("far", "SUMMARY:Lunch\r\nDTSTART:20260309T101600\r\nDTEND:20260309T110000\r\n")) } },
            15, {} },
        { "series with a count walked from its first instance",
            { { ownFile,
                calendar(event("counted",
                    "SUMMARY:Daily check-in\r\nDTSTART:20250601T100300\r\nDURATION:PT15M\r\n"
                    "RRULE:FREQ=DAILY;COUNT=1000\r\n")) } },
            30, { 3, QStringLiteral("Daily check-in") } },
        { "hourly series running since 2010",
            { { ownFile,
                calendar(event("hourly",
                    "SUMMARY:Hourly ping\r\nDTSTART:20100101T000500Z\r\nDURATION:PT5M\r\nRRULE:FREQ=HOURLY\r\n")) } },
            30, { 5, QStringLiteral("Hourly ping") } },
        { "series that ended",
            { { ownFile,
                calendar(event("ended",
                    "SUMMARY:Old sync\r\nDTSTART:20250106T100500\r\nDURATION:PT15M\r\n"
                    "RRULE:FREQ=WEEKLY;UNTIL=20250301T000000Z\r\n")) } },
            30, {} },
        { "earliest across our folder and Evolution",
            { { ownFile,
                  calendar(event("own", "SUMMARY:Own\r\nDTSTART:20260309T101100\r\nDTEND:20260309T103000\r\n")) },
                { evolutionFile,
                    calendar(event("evo",
                        "SUMMARY:From Evolution\r\nDTSTART:20260309T100900\r\nDTEND:20260309T1030"
                        "00\r\n")) } },
            30, { 9, QStringLiteral("From Evolution") } },
        { "long folded lines", { { ownFile, longLines } }, 30, { 10, longTitle } },
        { "lines ending in LF", { { ownFile, QByteArray(longLines).replace("\r\n", "\n") } }, 30, { 10, longTitle } },
        { "lines ending in CR", { { ownFile, QByteArray(longLines).replace("\r\n", "\r") } }, 30, { 10, longTitle } },
        { "byte order mark", { { ownFile, "\xEF\xBB\xBF" + longLines } }, 30, { 10, longTitle } },
        { "event without a summary",
            { { ownSecondFile, calendar(event("untitled", "DTSTART:20260309T100400\r\nDTEND:20260309T103000\r\n")) } },
            30, { 4, std::nullopt } },
    };
    // Each case gets fresh folders, a new source and a new service, so nothing parsed in one case
    // carries into the next.
    for (const IcsCase& testCase : cases) {
        SCOPED_TRACE(testCase.name);
        TempXdgDirs dirs;
        for (const File& file : testCase.files)
            write(dirs, file);
        IcalCalendarSource source;
        CalendarService service(source, clock);
        // The source reports full access as soon as one calendar file can be read, before any
        // question is asked.
        EXPECT_EQ(source.authorizationStatus(), CalendarAuthorizationStatus::fullAccess);
        const std::optional<CalendarContext> context = answer(service, testCase.withinMinutes);
        // Every case expects some context. Cases without a meeting compare equal to a default
        // CalendarContext.
        ASSERT_TRUE(context);
        EXPECT_EQ(context->hasMeetingWithinMinutes, testCase.expected.hasMeetingWithinMinutes);
        EXPECT_EQ(context->nextMeetingTitle, testCase.expected.nextMeetingTitle);
    }
}

TEST_F(IcalCalendarSourceTest, AccessIsFullWhileACalendarCanBeRead)
{
    TempXdgDirs dirs;
    IcalCalendarSource source;
    CalendarService service(source, clock);
    // With no calendar files the status is denied. The callback has already run with false when
    // requestFullAccess returns.
    EXPECT_EQ(source.authorizationStatus(), CalendarAuthorizationStatus::denied);
    bool granted = true;
    source.requestFullAccess([&](bool answer) { granted = answer; });
    EXPECT_FALSE(granted);
    // A denied source yields no context at all, not an empty one.
    EXPECT_EQ(answer(service), std::nullopt);

    // Neither a folder that looks like a calendar nor a link to nowhere can be read.
    const QString calendars = dirs.configHome() + QStringLiteral("/com.sorvane.app/calendars");
    ASSERT_TRUE(QDir().mkpath(calendars + QStringLiteral("/folder.ics")));
    ASSERT_TRUE(QFile::link(calendars + QStringLiteral("/missing"), calendars + QStringLiteral("/dangling.ics")));
    // An empty folder under the data-home calendar directory does not count either.
    ASSERT_TRUE(QDir().mkpath(dirs.dataHome() + QStringLiteral("/evolution/calendar/empty")));
    EXPECT_EQ(source.authorizationStatus(), CalendarAuthorizationStatus::denied);

    // One readable file turns the same source's status to fullAccess, so the status is worked out
    // again on each call.
    write(dirs, { ownFile, calendar(event("a", "SUMMARY:A\r\nDTSTART:20260309T101000\r\n")) });
    EXPECT_EQ(source.authorizationStatus(), CalendarAuthorizationStatus::fullAccess);
    source.requestFullAccess([&](bool answer) { granted = answer; });
    EXPECT_TRUE(granted);
    // The event at 10:10 has no DTEND and is 10 minutes ahead.
    EXPECT_EQ(answer(service)->hasMeetingWithinMinutes, 10);
}

TEST_F(IcalCalendarSourceTest, BrokenFilesGiveNoEventsAndDoNotStopOthers)
{
    // A fixed run of 4096 non-text bytes, the same on every run.
    QByteArray garbage;
    for (int i = 0; i < 4096; ++i)
        garbage.append(char((i * 7919) % 256));
    // Covers an empty file, binary bytes, plain text, a file cut mid-property, an unparsable date,
    // an unknown frequency, a missing start, and a rule with no instance. None may yield an event
    // or stop the others.
    const std::vector<File> broken = {
        { "config/com.sorvane.app/calendars/a-empty.ics", "" },
        { "config/com.sorvane.app/calendars/b-garbage.ics", garbage },
        { "config/com.sorvane.app/calendars/c-text.ics", "this is not a calendar\n" },
        { "config/com.sorvane.app/calendars/d-truncated.ics",
            "BEGIN:VCALENDAR\r\nBEGIN:VEVENT\r\nSUMMARY:Cut\r\nDTSTART:2026030" },
        { "config/com.sorvane.app/calendars/e-bad-dates.ics",
            calendar(event("bad", "SUMMARY:Bad\r\nDTSTART:tomorrow\r\nDTEND:20260309T103000\r\n")
                + event("bad-rule", "SUMMARY:Bad rule\r\nDTSTART:20260302T100500\r\nRRULE:FREQ=SOMETIMES\r\n")
                + event("no-start", "SUMMARY:No start\r\nDTEND:20260309T103000\r\n")) },
        // Has no instance at all; libical would look for one for ever.
        { "config/com.sorvane.app/calendars/f-never.ics",
            calendar(event("never",
                "SUMMARY:Never\r\nDTSTART:20260101T000000Z\r\nRRULE:FREQ=SECONDLY;BYMONTH=2;BYMONTHDAY=30\r\n")) },
    };
    TempXdgDirs dirs;
    for (const File& file : broken)
        write(dirs, file);
    IcalCalendarSource source;
    CalendarService service(source, clock);
    // Broken files alone give a default, empty context, unlike the no-files case, which gives
    // none.
    EXPECT_EQ(answer(service), CalendarContext {});

    write(dirs, { evolutionFile, calendar(event("ok", "SUMMARY:Fine\r\nDTSTART:20260309T102000\r\n")) });
    clock.advance(60);
    // The good file is found despite the broken ones beside it. The event at 10:20, seen from
    // 10:01, is 19 minutes away.
    EXPECT_EQ(answer(service), (CalendarContext { 19, QStringLiteral("Fine") }));
}

TEST_F(IcalCalendarSourceTest, AChangedFileIsReadAgain)
{
    TempXdgDirs dirs;
    write(dirs, { ownFile, calendar(event("a", "SUMMARY:First\r\nDTSTART:20260309T101000\r\n")) });
    IcalCalendarSource source;
    CalendarService service(source, clock);
    EXPECT_EQ(answer(service)->nextMeetingTitle, QStringLiteral("First"));

    // The same UID is rewritten with a later start, and the next answer must come from the new
    // text.
    write(dirs, { ownFile, calendar(event("a", "SUMMARY:Replaced\r\nDTSTART:20260309T102000\r\n")) });
    clock.advance(60);
    EXPECT_EQ(answer(service), (CalendarContext { 19, QStringLiteral("Replaced") }));

    ASSERT_TRUE(QFile::remove(dirs.root() + QLatin1Char('/') + QString::fromUtf8(ownFile)));
    // After the only file is removed, the status goes back to denied. A fresh IcalCalendarFiles
    // then finds nothing in the next hour.
    EXPECT_EQ(source.authorizationStatus(), CalendarAuthorizationStatus::denied);
    EXPECT_TRUE(IcalCalendarFiles().events(clock.now(), clock.now() + 3600).empty());
}

TEST_F(IcalCalendarSourceTest, AHostileFileCostsABoundedAmountAndKeepsOrdinaryEvents)
{
    // Twenty series an invitation could bring: decades-long instances every second or minute, and
    // counted ones that must be walked from the year 2000; then two ordinary events in the same file.
    QByteArray body;
    // Series 0 to 15 each last 3000 weeks and repeat every second (odd i) or every minute (even
    // i), so countless instances overlap any window. Series 16 to 19 are counted per-second
    // series.
    for (int i = 0; i < 20; ++i) {
        const QByteArray n = QByteArray::number(i);
        body += event("hostile-" + n,
            "SUMMARY:Series " + n + "\r\nDTSTART:20000101T000000Z\r\n"
                + (i < 16 ? "DURATION:P3000W\r\nRRULE:FREQ=" + QByteArray(i % 2 ? "SECONDLY" : "MINUTELY") + "\r\n"
                          : QByteArray("RRULE:FREQ=SECONDLY;COUNT=2000000000\r\n")));
    }
    body += event("standup", "SUMMARY:Standup\r\nDTSTART:20260309T101000\r\nDURATION:PT15M\r\n");
    body += event("weekly", "SUMMARY:Weekly sync\r\nDTSTART:20250106T101200\r\nRRULE:FREQ=WEEKLY;BYDAY=MO\r\n");
    TempXdgDirs dirs;
    write(dirs, { ownFile, calendar(body) });

    // Calls IcalCalendarFiles directly to see the whole event list, which the service would reduce
    // to one answer.
    IcalCalendarFiles files;
    const Date now = clock.now();
    for (int minute = 0; minute < 3; ++minute) {
        SCOPED_TRACE(minute);
        const Date from = now + 60.0 * minute;
        const std::vector<CalendarEvent> events = files.events(from, from + 1800);
        // However many instances the hostile series have, the file contributes at most
        // maximumOccurrencesPerFile events. The two ordinary events must still be among them.
        EXPECT_LE(events.size(), size_t(IcalCalendarFiles::maximumOccurrencesPerFile));
        auto titled = [&](const char* title) {
            return std::count_if(events.begin(), events.end(),
                [&](const CalendarEvent& e) { return e.title == QString::fromUtf8(title); });
        };
        EXPECT_EQ(titled("Standup"), 1);
        EXPECT_EQ(titled("Weekly sync"), 1);
        // Instances that started before the window must not appear, even ones still running.
        for (const CalendarEvent& e : events)
            EXPECT_TRUE(e.startDate >= from && e.startDate < from + 1800) << "only the window asked for";
    }
}

TEST_F(IcalCalendarSourceTest, CraftedFilesAreAnsweredSoonAndLeaveOtherFilesAlone)
{
#ifdef NDEBUG
    // Release builds get one second per question. Other builds get five, for sanitizers and slow
    // machines.
    const qint64 questionBound = 1000;
#else
    const qint64 questionBound = 5000;
#endif
    const QByteArray standup = calendar(event("standup", "SUMMARY:Standup\r\nDTSTART:20260309T101900\r\n"));
    // Each crafted file sits beside a plain standup file in the other folder, which must come
    // through on every question.
    for (const CraftedCalendar& crafted : CraftedCalendar::all()) {
        SCOPED_TRACE(crafted.name);
        TempXdgDirs dirs;
        write(dirs, { "config/com.sorvane.app/calendars/crafted.ics", crafted.text });
        write(dirs, { evolutionFile, standup });
        // Collects messages from this logging category so repeated reports about the crafted file
        // can be detected.
        LogCapture log("com.sorvane.app.Session");
        IcalCalendarFiles files;
        for (int question = 0; question < 3; ++question) {
            SCOPED_TRACE(question);
            const Date from = clock.now() + 60.0 * question;
            QElapsedTimer timer;
            timer.start();
            const std::vector<CalendarEvent> events = files.events(from, from + 1800);
            // The failure this guards against is a question that never ends; the Release figure (a few
            // milliseconds) comes from bench/CalendarBench. Sanitized builds on a busy machine get room.
            EXPECT_LT(timer.elapsed(), questionBound) << "one second per file";
            EXPECT_EQ(std::count_if(events.begin(), events.end(),
                          [](const CalendarEvent& e) { return e.title == QStringLiteral("Standup"); }),
                1);
            const auto earliest = std::min_element(events.begin(), events.end(),
                [](const CalendarEvent& a, const CalendarEvent& b) { return a.startDate < b.startDate; });
            // The earliest title is checked only on the first question, and only when the case
            // names one. startsWith accepts titles that go on past the given prefix.
            if (!crafted.earliestTitle.isEmpty() && question == 0) {
                ASSERT_NE(earliest, events.end());
                EXPECT_TRUE(earliest->title->startsWith(crafted.earliestTitle)) << qPrintable(*earliest->title);
            }
        }
        // Whatever was left out is logged once, not on every question.
        const QStringList skipped = log.messages().filter(QStringLiteral("crafted.ics"));
        // The list equals its de-duplicated copy only if no message about crafted.ics repeats
        // across the three questions.
        QStringList distinct = skipped;
        distinct.removeDuplicates();
        EXPECT_EQ(skipped, distinct);
    }
}

TEST_F(IcalCalendarSourceTest, TheSourceGoesAwaySoonWhileAnExpansionRuns)
{
    TempXdgDirs dirs;
    int index = 0;
    for (const CraftedCalendar& crafted : CraftedCalendar::all()) {
        // Three copies of every crafted file give the worker a long expansion to be interrupted
        // in.
        for (int copy = 0; copy < 3; ++copy)
            write(dirs,
                { "config/com.sorvane.app/calendars/crafted-" + QByteArray::number(index++) + ".ics", crafted.text });
    }
    QElapsedTimer timer;
    bool answered = false;
    {
        IcalCalendarSource source;
        source.events(clock.now(), clock.now() + 1800, [&](std::vector<CalendarEvent>) { answered = true; });
        // The sleep lets the worker get into the expansion. The timer then measures only the
        // source's destruction at the closing brace.
        QThread::msleep(300);
        timer.start();
    }
    // Destruction must return within a second, so the worker has to stop mid-expansion rather than
    // finish.
    EXPECT_LT(timer.elapsed(), 1000);
    // Delivers any queued callback. None may arrive from a destroyed source.
    QCoreApplication::processEvents();
    EXPECT_FALSE(answered);
}

TEST_F(IcalCalendarSourceTest, TheSourceGoesAwayWhileALargeFileIsParsed)
{
    // Parsing tens of thousands of events takes far longer than the worker takes to begin.
    const QByteArray large = CraftedCalendar::large(40000);
    TempXdgDirs dirs;
    write(dirs, { ownFile, large });
    // Shared ownership keeps the files object alive after the source is gone, so its parse counter
    // can be read.
    auto files = std::make_shared<IcalCalendarFiles>();
    bool answered = false;
    {
        IcalCalendarSource source(files);
        source.events(clock.now(), clock.now() + 1800, [&](std::vector<CalendarEvent>) { answered = true; });
        // Waits until parsing has begun, then destroys the source.
        ASSERT_TRUE(QTest::qWaitFor([&] { return files->parsedBytes() > 0; }, 60000));
    }
    const qint64 parsedBeforeQuit = files->parsedBytes();
    // Fewer bytes than the file size shows the parse was cut off.
    EXPECT_LT(parsedBeforeQuit, large.size()) << "the worker stopped inside the parse";
    QCoreApplication::processEvents();
    EXPECT_FALSE(answered);

    // What the cancelled parse read is not taken for the file: the next question reads it to the end.
    const std::vector<CalendarEvent> events = files->events(clock.now(), clock.now() + 1800);
    // The next call parses the whole file from the start, adding exactly its size, so the partial
    // parse was never cached. Only the file's last event falls in the window.
    EXPECT_EQ(files->parsedBytes() - parsedBeforeQuit, large.size());
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events.front().title, QStringLiteral("Last of the file"));
}

TEST_F(IcalCalendarSourceTest, ExpansionsAreReusedUntilTheFileOrTheWindowMovesOn)
{
    TempXdgDirs dirs;
    write(dirs,
        { ownFile,
            calendar(event("daily", "SUMMARY:Daily\r\nDTSTART:20250601T101500\r\nRRULE:FREQ=DAILY;COUNT=1000\r\n")) });
    IcalCalendarFiles files;
    Date now = clock.now();
    // Ten questions run from 10:00 to 10:09. The 10:15 instance lies in every 30-minute window,
    // and a single expansion serves them all.
    for (int question = 0; question < 10; ++question, now = now + 60)
        EXPECT_EQ(files.events(now, now + 1800).size(), 1u);
    EXPECT_EQ(files.expansionCount(), 1);

    // Past the margin the next day's instance needs a new expansion.
    EXPECT_EQ(files.events(now + 86400, now + 86400 + 1800).size(), 1u);
    EXPECT_EQ(files.expansionCount(), 2);

    write(dirs,
        { ownFile,
            calendar(event("daily", "SUMMARY:Moved\r\nDTSTART:20250601T102000\r\nRRULE:FREQ=DAILY;COUNT=1000\r\n")) });
    // Rewriting the file drops the cached expansion even for the same window, giving a third.
    EXPECT_EQ(files.events(now + 86400, now + 86400 + 1800).front().title, QStringLiteral("Moved"));
    EXPECT_EQ(files.expansionCount(), 3);
}

TEST_F(IcalCalendarSourceTest, AnswersComeLaterOnTheAskingThread)
{
    TempXdgDirs dirs;
    write(dirs, { ownFile, calendar(event("a", "SUMMARY:A\r\nDTSTART:20260309T101000\r\n")) });
    IcalCalendarSource source;
    std::optional<std::vector<CalendarEvent>> answered;
    QThread* answeredOn = nullptr;
    // events returns before the files are read and calls back later through the asking thread's
    // event loop.
    source.events(clock.now(), clock.now() + 1800, [&](std::vector<CalendarEvent> events) {
        answered = std::move(events);
        answeredOn = QThread::currentThread();
    });
    EXPECT_FALSE(answered) << "the question returns before the files are read";
    ASSERT_TRUE(QTest::qWaitFor([&] { return answered.has_value(); }, 60000));
    // The callback runs on the thread that asked, not on the worker.
    EXPECT_EQ(answeredOn, QThread::currentThread());
    ASSERT_EQ(answered->size(), 1u);

    // A source that goes away with a question under way answers nothing.
    bool lateAnswer = false;
    {
        // This source is destroyed right after asking, and its question must never call back.
        IcalCalendarSource leaving;
        leaving.events(clock.now(), clock.now() + 1800, [&](std::vector<CalendarEvent>) { lateAnswer = true; });
    }
    QCoreApplication::processEvents();
    EXPECT_FALSE(lateAnswer);
}

}
