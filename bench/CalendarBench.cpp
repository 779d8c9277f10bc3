#include "platform/IcalCalendarFiles.h"
#include "platform/IcalCalendarSource.h"
#include "support/CraftedCalendar.h"
#include "support/ManualClock.h"
#include "support/TestEnvironment.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLoggingCategory>
#include <QThread>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <cstdlib>
#include <malloc.h>

namespace {

// A 3 KB calendar an invitation could bring: twenty long-running recurring series, sixteen of them
// lasting decades so that every instance overlaps any window, four counted ones that must be walked
// from their first instance, and one ordinary meeting.
QByteArray hostileCalendar()
{
    QByteArray text = "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//bench//EN\r\n";
    for (int i = 0; i < 20; ++i) {
        const QByteArray n = QByteArray::number(i);
        text += "BEGIN:VEVENT\r\nUID:hostile-" + n + "\r\nSUMMARY:Series " + n + "\r\nDTSTART:2000010"
            + QByteArray::number(1 + i % 9) + "T000000Z\r\n";
        text += i < 16 ? "DURATION:P3000W\r\nRRULE:FREQ=" + QByteArray(i % 2 ? "SECONDLY" : "MINUTELY") + "\r\n"
                       : QByteArray("DURATION:PT1S\r\nRRULE:FREQ=SECONDLY;COUNT=2000000000\r\n");
        text += "END:VEVENT\r\n";
    }
    text += "BEGIN:VEVENT\r\nUID:standup\r\nSUMMARY:Standup\r\nDTSTART:20260309T091000Z\r\nDURATION:PT15M\r\n"
            "END:VEVENT\r\nEND:VCALENDAR\r\n";
    return text;
}

// An ordinary calendar: a few dozen weekly and daily meetings and some single events.
QByteArray ordinaryCalendar()
{
    QByteArray text = "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//bench//EN\r\n";
    for (int i = 0; i < 40; ++i) {
        const QByteArray n = QByteArray::number(i);
        text += "BEGIN:VEVENT\r\nUID:ordinary-" + n + "\r\nSUMMARY:Meeting " + n + "\r\nDTSTART:202501"
            + QByteArray::number(10 + i % 18) + "T" + QByteArray::number(10 + i % 8) + "0000Z\r\nDURATION:PT30M\r\n";
        if (i % 3 == 0)
            text += "RRULE:FREQ=WEEKLY\r\n";
        else if (i % 3 == 1)
            text += "RRULE:FREQ=DAILY;COUNT=400\r\n";
        text += "END:VEVENT\r\n";
    }
    return text + "END:VCALENDAR\r\n";
}

struct CalendarFolder {
    explicit CalendarFolder(const QByteArray& text)
    {
        const QString folder = dirs.configHome() + QStringLiteral("/com.sorvane.app/calendars");
        QDir().mkpath(folder);
        QFile file(folder + QStringLiteral("/invited.ics"));
        if (!file.open(QIODevice::WriteOnly) || file.write(text) != text.size())
            std::abort();
    }
    TempXdgDirs dirs;
    ScopedTimeZone zone { "Europe/Berlin" };
};

// One question as the calendar service asks it every minute (the next 30 minutes), answered on the
// calling thread: the work the source's worker does.
void question(benchmark::State& state, const QByteArray& text)
{
    CalendarFolder folder(text);
    IcalCalendarFiles files;
    Date now = ManualClock::localDate(2026, 3, 9, 10, 0);
    size_t events = 0;
    for (auto _ : state) {
        events = files.events(now, now + 1800).size();
        now = now + 60;
    }
    state.counters["events"] = double(events);
    state.counters["expansions"] = double(files.expansionCount());
}

// The same question for a calendar file changed since the last one, so that nothing is reused.
void changedFileQuestion(benchmark::State& state, const QByteArray& text)
{
    CalendarFolder folder(text);
    const Date now = ManualClock::localDate(2026, 3, 9, 10, 0);
    for (auto _ : state) {
        IcalCalendarFiles files;
        benchmark::DoNotOptimize(files.events(now, now + 1800));
    }
}

void BM_HostileCalendarQuestion(benchmark::State& state)
{
    question(state, hostileCalendar());
}
BENCHMARK(BM_HostileCalendarQuestion)->Unit(benchmark::kMillisecond);

void BM_HostileCalendarChangedFile(benchmark::State& state)
{
    changedFileQuestion(state, hostileCalendar());
}
BENCHMARK(BM_HostileCalendarChangedFile)->Unit(benchmark::kMillisecond);

void BM_OrdinaryCalendarQuestion(benchmark::State& state)
{
    question(state, ordinaryCalendar());
}
BENCHMARK(BM_OrdinaryCalendarQuestion)->Unit(benchmark::kMicrosecond);

// What the GUI thread spends on a question: handing it to the worker.
void BM_HostileCalendarQuestionOnTheAskingThread(benchmark::State& state)
{
    CalendarFolder folder(hostileCalendar());
    IcalCalendarSource source;
    Date now = ManualClock::localDate(2026, 3, 9, 10, 0);
    int answers = 0;
    for (auto _ : state) {
        source.events(now, now + 1800, [&answers](std::vector<CalendarEvent>) { ++answers; });
        now = now + 60;
    }
    // Outside the timed loop: the answers the worker sends back.
    while (answers < int(state.iterations()))
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
}
BENCHMARK(BM_HostileCalendarQuestionOnTheAskingThread)->Unit(benchmark::kMicrosecond)->Iterations(20);

// The first question about each crafted file (read, digested and expanded afresh), as a worker meets it
// when the file has just arrived.
void BM_CraftedCalendarFirstQuestion(benchmark::State& state)
{
    const CraftedCalendar crafted = CraftedCalendar::all().at(size_t(state.range(0)));
    state.SetLabel(crafted.name);
    changedFileQuestion(state, crafted.text);
}
BENCHMARK(BM_CraftedCalendarFirstQuestion)
    ->DenseRange(0, int(CraftedCalendar::all().size()) - 1)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

// The first question about a long-kept calendar of 60,000 events (8 MB): read, parsed and digested afresh.
void BM_LargeCalendarChangedFile(benchmark::State& state)
{
    changedFileQuestion(state, CraftedCalendar::large(60000));
}
BENCHMARK(BM_LargeCalendarChangedFile)->Unit(benchmark::kMillisecond)->Iterations(3);

// Destroying a source, as at quit, while its worker is parsing a large calendar, the given percentage of
// the way through.
void BM_SourceDestroyedMidParse(benchmark::State& state)
{
    const QByteArray text = CraftedCalendar::large(60000);
    CalendarFolder folder(text);
    const Date now = ManualClock::localDate(2026, 3, 9, 10, 0);
    qint64 parsedAtEnd = 0;
    for (auto _ : state) {
        auto files = std::make_shared<IcalCalendarFiles>();
        auto source = std::make_unique<IcalCalendarSource>(files);
        QElapsedTimer sinceAsked;
        sinceAsked.start();
        source->events(now, now + 1800, [](std::vector<CalendarEvent>) {});
        while (files->parsedBytes() < text.size() * state.range(0) / 100)
            QThread::usleep(100);
        state.counters["destroyedAfterMs"] = double(sinceAsked.nsecsElapsed()) / 1e6;
        QElapsedTimer timer;
        timer.start();
        source.reset();
        state.SetIterationTime(double(timer.nsecsElapsed()) / 1e9);
        parsedAtEnd = files->parsedBytes();
    }
    state.counters["fileBytes"] = double(text.size());
    state.counters["parsedBytes"] = double(parsedAtEnd);
    // glibc merges the small blocks of the freed trees only when a later large block comes and goes;
    // settled here, so that the figures after this one do not pay for it.
    malloc_trim(0);
}
BENCHMARK(BM_SourceDestroyedMidParse)
    ->Arg(10)
    ->Arg(50)
    ->Arg(90)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(10);

// The slowest of the first three questions (a minute apart) about each crafted file.
void printWorstCraftedFile()
{
    QString worstName;
    qint64 worstNanoseconds = 0;
    for (const CraftedCalendar& crafted : CraftedCalendar::all()) {
        CalendarFolder folder(crafted.text);
        IcalCalendarFiles files;
        const Date now = ManualClock::localDate(2026, 3, 9, 10, 0);
        for (int question = 0; question < 3; ++question) {
            QElapsedTimer timer;
            timer.start();
            benchmark::DoNotOptimize(files.events(now + 60.0 * question, now + 60.0 * question + 1800));
            if (timer.nsecsElapsed() > worstNanoseconds) {
                worstNanoseconds = timer.nsecsElapsed();
                worstName = QString::fromUtf8(crafted.name);
            }
        }
    }
    std::printf("Worst crafted calendar file: %s, %.1f ms for one question\n", qPrintable(worstName),
        double(worstNanoseconds) / 1e6);
}

}

int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    // The crafted files' warnings are expected here.
    QLoggingCategory::setFilterRules(QStringLiteral("com.sorvane.app.Session.warning=false"));
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    printWorstCraftedFile();
    return 0;
}
