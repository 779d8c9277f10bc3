#pragma once

#include "services/CalendarEventSource.h"

#include <QDateTime>
#include <QStringList>
#include <atomic>
#include <chrono>
#include <map>
#include <memory>
#include <set>
#include <vector>

struct icalcomponent_impl;

// The user's calendars as iCalendar files: our own folder $XDG_CONFIG_HOME/com.sorvane.app/calendars/*.ics
// and Evolution's local calendars $XDG_DATA_HOME/evolution/calendar/*/calendar.ics, read on the thread
// that calls it (IcalCalendarSource runs it on its worker).
//
// A calendar file is outside input (an invitation can put events into it), so the work per question is
// bounded: a file is parsed once per version, its recurrences are expanded over the window asked for
// plus a margin and the expansion is reused by later questions inside it, and one expansion walks at
// most a fixed number of recurrence steps, for at most a fixed time, and keeps at most a fixed number
// of occurrences. Every step ends soon: sub-daily rules are walked by SubDailyRecurrence rather than
// libical, and rules whose dates never occur are left out. The steps are shared out between a file's
// series in turns, so one endless series cannot starve the others, and each file has budgets of its
// own, so one file cannot starve the others. What is left out is logged once per run.
//
// A cancelled question stops soon wherever it is: between the pieces of a file it reads, the lines it
// parses, the events it digests, and the series and steps it expands. A file it had not finished
// reading and digesting is dropped, and the next question reads it afresh.
class IcalCalendarFiles final {
public:
    // Recurrence steps and time of one expansion of one file.
    static constexpr int maximumStepsPerFile = 100000;
    static constexpr std::chrono::milliseconds maximumExpansionTime { 250 };
    // Occurrences one expansion of one file keeps.
    static constexpr int maximumOccurrencesPerFile = 10000;
    // How far past the window an expansion reaches, so that the questions of the next hours reuse it.
    static constexpr double expansionMargin = 6 * 3600;

    IcalCalendarFiles();
    ~IcalCalendarFiles();
    IcalCalendarFiles(const IcalCalendarFiles&) = delete;
    IcalCalendarFiles& operator=(const IcalCalendarFiles&) = delete;

    // Every event occurrence that starts in [from, to), file by file, each file's events in their order.
    // Stops early, with what it has, once `cancelled` is set.
    std::vector<CalendarEvent> events(Date from, Date to, const std::atomic_bool* cancelled = nullptr);

    // Every calendar file that exists now, our own folder first, each group sorted by name.
    static QStringList calendarFiles();

    // How many expansions have run so far (for tests and benchmarks).
    int expansionCount() const { return m_expansionCount; }
    // Bytes of calendar text handed to libical's parser so far, over all files (for tests and benchmarks;
    // may be read on any thread while a question runs).
    qint64 parsedBytes() const { return m_parsedBytes.load(std::memory_order_relaxed); }

    // A VEVENT digested once per file version, and the occurrences of one expansion; defined with the
    // code that makes them.
    struct Series;
    struct Expansion;

private:
    struct ComponentDeleter {
        void operator()(icalcomponent_impl* component) const;
    };
    struct ParsedFile {
        QDateTime modified;
        QDateTime metadataChanged;
        qint64 size { -1 };
        std::unique_ptr<icalcomponent_impl, ComponentDeleter> root;
        std::vector<Series> series;
        std::unique_ptr<Expansion> expansion;
    };

    // Null for a file that cannot be read, and once `cancelled` is set.
    ParsedFile* parsedFile(const QString& path, const std::atomic_bool* cancelled);
    void reportRefusals(const QString& path, const std::vector<Series>& series);
    void reportCutShort(const QString& path, const std::vector<int>& eventNumbers, double completeUntil);

    std::map<QString, ParsedFile> m_files;
    int m_expansionCount { 0 };
    std::atomic<qint64> m_parsedBytes { 0 };
    // What was logged as left out, so that each is logged once per run.
    std::set<QString> m_reported;
};
