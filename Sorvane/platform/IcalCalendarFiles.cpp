#include "platform/IcalCalendarFiles.h"

#include "model/Logging.h"
#include "model/XdgPaths.h"
#include "platform/RecurrenceFilters.h"
#include "platform/SubDailyRecurrence.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <libical/ical.h>
#include <optional>
#include <set>
#include <utility>

namespace {

// Steps a series walks in one turn before the next series has its turn.
constexpr int stepsPerTurn = 64;

// Seconds since the Unix epoch; a DATE or a floating time is read in local time.
std::optional<double> unixSeconds(icaltimetype time)
{
    if (icaltime_is_null_time(time))
        return std::nullopt;
    if (time.is_date || (!time.zone && !icaltime_is_utc(time))) {
        const QDate date(time.year, time.month, time.day);
        const QTime clock = time.is_date ? QTime(0, 0) : QTime(time.hour, time.minute, time.second);
        const QDateTime local(date, clock);
        if (!local.isValid())
            return std::nullopt;
        return double(local.toSecsSinceEpoch());
    }
    icaltimezone* utc = icaltimezone_get_utc_timezone();
    const icaltimetype inUtc = icaltime_is_utc(time) ? time : icaltime_convert_to_zone(time, utc);
    return double(icaltime_as_timet(inUtc));
}

// The same moment in the form of `like` (DATE, floating, UTC or zoned), for starting a recurrence
// iterator near the window.
icaltimetype timeLike(double seconds, const icaltimetype& like)
{
    if (like.is_date || (!like.zone && !icaltime_is_utc(like))) {
        const QDateTime local = QDateTime::fromSecsSinceEpoch(qint64(seconds));
        icaltimetype time = icaltime_null_time();
        time.year = local.date().year();
        time.month = local.date().month();
        time.day = local.date().day();
        time.is_date = like.is_date;
        if (!like.is_date) {
            time.hour = local.time().hour();
            time.minute = local.time().minute();
            time.second = local.time().second();
        }
        return time;
    }
    icaltimezone* utc = icaltimezone_get_utc_timezone();
    const icaltimetype inUtc = icaltime_from_timet_with_zone(time_t(seconds), 0, utc);
    if (icaltime_is_utc(like))
        return inUtc;
    // Converted by hand: made directly in a zone of the file's own, the time comes back in UTC.
    return icaltime_convert_to_zone(inUtc, const_cast<icaltimezone*>(like.zone));
}

// A TZID that names no VTIMEZONE of the file may still be a zone the system knows ("Europe/Berlin").
icaltimetype withZone(icaltimetype time, icalproperty* property)
{
    if (!property || time.is_date || time.zone || icaltime_is_utc(time))
        return time;
    icalparameter* tzid = icalproperty_get_first_parameter(property, ICAL_TZID_PARAMETER);
    if (!tzid)
        return time;
    const char* name = icalparameter_get_tzid(tzid);
    if (!name || !*name)
        return time;
    icaltimezone* zone = icaltimezone_get_builtin_timezone(name);
    if (!zone)
        zone = icaltimezone_get_builtin_timezone_from_tzid(name);
    if (zone)
        icaltime_set_timezone(&time, zone);
    return time;
}

std::optional<QString> titleOf(icalcomponent* event)
{
    const char* summary = icalcomponent_get_summary(event);
    if (!summary)
        return std::nullopt;
    const QString title = QString::fromUtf8(summary);
    if (title.trimmed().isEmpty())
        return std::nullopt;
    return title;
}

// VEVENTs of a VCALENDAR, of several concatenated calendars, or a bare VEVENT.
void collectEvents(icalcomponent* component, std::vector<icalcomponent*>& events, int depth = 0)
{
    if (icalcomponent_isa(component) == ICAL_VEVENT_COMPONENT) {
        events.push_back(component);
        return;
    }
    if (depth > 1)
        return;
    for (icalcomponent* child = icalcomponent_get_first_component(component, ICAL_ANY_COMPONENT); child;
         child = icalcomponent_get_next_component(component, ICAL_ANY_COMPONENT)) {
        const icalcomponent_kind kind = icalcomponent_isa(child);
        if (kind == ICAL_VEVENT_COMPONENT || kind == ICAL_VCALENDAR_COMPONENT)
            collectEvents(child, events, depth + 1);
    }
}

// Starts of the instances that moved elsewhere (RECURRENCE-ID) or were removed (EXDATE).
using ExcludedStarts = std::set<double>;

ExcludedStarts exceptionDates(icalcomponent* event)
{
    ExcludedStarts excluded;
    for (icalproperty* property = icalcomponent_get_first_property(event, ICAL_EXDATE_PROPERTY); property;
         property = icalcomponent_get_next_property(event, ICAL_EXDATE_PROPERTY)) {
        if (const std::optional<double> start = unixSeconds(withZone(icalproperty_get_exdate(property), property)))
            excluded.insert(*start);
    }
    return excluded;
}

std::vector<double> recurrenceDates(icalcomponent* event)
{
    std::vector<double> starts;
    for (icalproperty* property = icalcomponent_get_first_property(event, ICAL_RDATE_PROPERTY); property;
         property = icalcomponent_get_next_property(event, ICAL_RDATE_PROPERTY)) {
        const icaldatetimeperiodtype rdate = icalproperty_get_rdate(property);
        const icaltimetype time = icaltime_is_null_time(rdate.time) ? rdate.period.start : rdate.time;
        if (const std::optional<double> start = unixSeconds(withZone(time, property)))
            starts.push_back(*start);
    }
    return starts;
}

struct IteratorDeleter {
    void operator()(icalrecur_iterator* iterator) const { icalrecur_iterator_free(iterator); }
};
using RecurrenceIterator = std::unique_ptr<icalrecur_iterator, IteratorDeleter>;

bool isReadableFile(const QString& path)
{
    const QFileInfo info(path);
    return info.isFile() && info.isReadable();
}

bool isCancelled(const std::atomic_bool* cancelled)
{
    return cancelled && cancelled->load(std::memory_order_relaxed);
}

// A large file is read a piece at a time, so that a cancel is seen while it is read.
constexpr qint64 readPieceSize = 256 * 1024;

// The whole file, or nothing once `cancelled` is set.
std::optional<QByteArray> readWhole(QFile& input, const std::atomic_bool* cancelled)
{
    QByteArray text;
    // With room for the last read, which finds the end.
    text.reserve(qsizetype(std::max<qint64>(input.size(), 0) + readPieceSize));
    for (;;) {
        if (isCancelled(cancelled))
            return std::nullopt;
        const qsizetype filled = text.size();
        text.resize(filled + readPieceSize);
        const qint64 read = input.read(text.data() + filled, readPieceSize);
        text.resize(filled + qsizetype(std::max<qint64>(read, 0)));
        if (read <= 0)
            return text;
    }
}

// Hands calendar text to libical's parser a line at a time, as libical's own string reader does, and
// ends the text early once `cancelled` is set. Unlike that reader, it keeps the whole of a long line that
// ends in a lone CR rather than cutting into it.
struct LineReader {
    const char* position { nullptr };
    // The end of the text, or its first NUL, where libical's string reader stops.
    const char* end { nullptr };
    // Past the last LF, lines end at a lone CR.
    const char* lastNewline { nullptr };
    const std::atomic_bool* cancelled { nullptr };
    std::atomic<qint64>* parsedBytes { nullptr };

    LineReader(const QByteArray& text, const std::atomic_bool* cancelled, std::atomic<qint64>& parsedBytes)
        : position(text.constData())
        , end(text.constData() + qstrnlen(text.constData(), size_t(text.size())))
        , cancelled(cancelled)
        , parsedBytes(&parsedBytes)
    {
        if (end - position >= 3 && std::memcmp(position, "\xEF\xBB\xBF", 3) == 0)
            position += 3;
        for (const char* at = end; at != position; --at) {
            if (at[-1] == '\n') {
                lastNewline = at - 1;
                break;
            }
        }
    }

    // An icalparser_line_gen_func: the next line with its line end, or as much of it as fits in `size`.
    static char* next(char* out, size_t size, void* data)
    {
        LineReader& reader = *static_cast<LineReader*>(data);
        out[0] = '\0';
        if (reader.position == reader.end || isCancelled(reader.cancelled) || size < 2)
            return nullptr;
        const char* lineEnd = reader.end;
        bool endsAtCarriageReturn = false;
        if (reader.lastNewline && reader.position <= reader.lastNewline) {
            lineEnd = static_cast<const char*>(std::memchr(reader.position, '\n', size_t(reader.end - reader.position)))
                + 1;
        } else if (const void* cr = std::memchr(reader.position, '\r', size_t(reader.end - reader.position))) {
            lineEnd = static_cast<const char*>(cr) + 1;
            endsAtCarriageReturn = true;
        }
        const size_t length = std::min(size_t(lineEnd - reader.position), size - 1);
        std::memcpy(out, reader.position, length);
        out[length] = '\0';
        // The parser looks for LF line ends.
        if (endsAtCarriageReturn && reader.position + length == lineEnd)
            out[length - 1] = '\n';
        reader.position += length;
        reader.parsedBytes->fetch_add(qint64(length), std::memory_order_relaxed);
        return out;
    }
};

struct ParserDeleter {
    void operator()(icalparser* parser) const { icalparser_free(parser); }
};

// The calendar in `text` as icalparser_parse_string reads it, or null once `cancelled` is set; freeing
// the parser frees what was parsed of an unfinished component.
icalcomponent* parse(QByteArray text, const std::atomic_bool* cancelled, std::atomic<qint64>& parsedBytes)
{
    const std::unique_ptr<icalparser, ParserDeleter> parser(icalparser_new());
    if (!parser)
        return nullptr;
    LineReader reader(text, cancelled, parsedBytes);
    icalparser_set_gen_data(parser.get(), &reader);
    icalcomponent* root = icalparser_parse(parser.get(), &LineReader::next);
    // The text goes before the tree of a cancelled parse: glibc merges the small blocks of a freed tree
    // when the next large block is freed, which would double the time the source's destructor waits.
    text = QByteArray();
    if (root && isCancelled(cancelled)) {
        icalcomponent_free(root);
        return nullptr;
    }
    return root;
}

}

// One VEVENT, digested once per file version.
struct IcalCalendarFiles::Series {
    std::optional<QString> title;
    double duration { 0 };
    bool isAllDay { false };
    // Starts known without walking a rule: the event itself when it does not recur (or is a moved
    // instance), and its RDATEs; excluded starts are already left out.
    std::vector<double> fixedStarts;
    // The RRULE to walk, if any, from DTSTART (in the file's zone), skipping `excluded`: a daily or
    // coarser one by libical, a finer one by our own walk.
    icalproperty* rule { nullptr };
    std::optional<SubDailyRecurrence> subDaily;
    // Why the event's RRULE is left out, when it is.
    std::optional<QString> refusal;
    // The event's place among the file's VEVENTs, counted from 1, for the log.
    int eventNumber { 0 };
    icaltimetype dtstart {};
    double start { 0 };
    ExcludedStarts excluded;

    CalendarEvent occurrence(double at) const
    {
        return CalendarEvent {
            .title = title,
            .startDate = Date::fromUnix(at),
            .endDate = Date::fromUnix(at + duration),
            .isAllDay = isAllDay,
        };
    }
};

// The occurrences of one file version that start in [from, until), and how far they are complete:
// every occurrence starting before `completeUntil` is among them.
struct IcalCalendarFiles::Expansion {
    double from { 0 };
    double completeUntil { 0 };
    std::vector<CalendarEvent> occurrences;
};

namespace {

using Series = IcalCalendarFiles::Series;

bool isSubDaily(icalrecurrencetype_frequency frequency)
{
    return frequency == ICAL_SECONDLY_RECURRENCE || frequency == ICAL_MINUTELY_RECURRENCE
        || frequency == ICAL_HOURLY_RECURRENCE;
}

// libical walks a rule until its filters match, inside one call: only rules whose calls end soon are
// handed to it. A sub-daily rule is walked by SubDailyRecurrence instead. A daily or coarser one whose
// dates never occur is left out, since libical would walk it for centuries; what the check cannot
// see (an INTERVAL that never lands on its dates) costs a fraction of a second per call and is bounded
// by the expansion's time budget.
void adoptRule(Series& series, icalproperty* property)
{
    const icalrecurrencetype rule = icalproperty_get_rrule(property);
    if (!isSubDaily(rule.freq)) {
        if (RecurrenceFilters::of(rule).canOccur(series.dtstart))
            series.rule = property;
        else
            series.refusal = QStringLiteral("its dates never occur");
        return;
    }
    if (series.dtstart.is_date) {
        series.refusal = QStringLiteral("a sub-daily rule on a date");
        return;
    }
    std::optional<qint64> untilWall;
    if (!icaltime_is_null_time(rule.until)) {
        if (rule.until.is_date) {
            untilWall
                = RecurrenceFilters::daysFromCivil(rule.until.year, rule.until.month, rule.until.day) * 86400 + 86399;
        } else if (const std::optional<double> until = unixSeconds(rule.until)) {
            untilWall = RecurrenceFilters::wallSeconds(timeLike(*until, series.dtstart));
        } else {
            series.refusal = QStringLiteral("an unreadable UNTIL");
            return;
        }
    }
    Result<SubDailyRecurrence, QString> walk
        = SubDailyRecurrence::create(rule, RecurrenceFilters::wallSeconds(series.dtstart), untilWall);
    if (walk)
        series.subDaily = std::move(*walk);
    else
        series.refusal = walk.error();
}

std::optional<Series> digest(icalcomponent* event, const std::map<QByteArray, ExcludedStarts>& movedByUid)
{
    icalproperty* dtstartProperty = icalcomponent_get_first_property(event, ICAL_DTSTART_PROPERTY);
    if (!dtstartProperty)
        return std::nullopt;
    Series series;
    series.dtstart = withZone(icalcomponent_get_dtstart(event), dtstartProperty);
    const std::optional<double> start = unixSeconds(series.dtstart);
    if (!start)
        return std::nullopt;
    series.start = *start;
    icaltimetype dtend = icalcomponent_get_dtend(event);
    dtend = withZone(dtend, icalcomponent_get_first_property(event, ICAL_DTEND_PROPERTY));
    const std::optional<double> end = unixSeconds(dtend);
    series.duration = end && *end > *start ? *end - *start : 0;
    series.title = titleOf(event);
    series.isAllDay = series.dtstart.is_date;

    icalproperty* rule = icalcomponent_get_first_property(event, ICAL_RRULE_PROPERTY);
    const bool isMovedInstance = icalcomponent_get_first_property(event, ICAL_RECURRENCEID_PROPERTY) != nullptr;
    std::vector<double> dates = recurrenceDates(event);
    if (isMovedInstance || (!rule && dates.empty())) {
        series.fixedStarts.push_back(*start);
        return series;
    }

    series.excluded = exceptionDates(event);
    if (const char* uid = icalcomponent_get_uid(event)) {
        if (auto moved = movedByUid.find(QByteArray(uid)); moved != movedByUid.end())
            series.excluded.insert(moved->second.begin(), moved->second.end());
    }
    if (rule)
        adoptRule(series, rule);
    else
        dates.insert(dates.begin(), *start);
    for (double date : dates) {
        if (!series.excluded.contains(date))
            series.fixedStarts.push_back(date);
    }
    return series;
}

// Stops early, with what it has, once `cancelled` is set.
std::vector<Series> digestFile(icalcomponent* root, const std::atomic_bool* cancelled)
{
    std::vector<icalcomponent*> events;
    collectEvents(root, events);

    // Instances of a series that were moved are listed as events of their own with a RECURRENCE-ID;
    // the series must not show them a second time at their old start.
    std::map<QByteArray, ExcludedStarts> movedByUid;
    for (icalcomponent* event : events) {
        icalproperty* recurrenceId = icalcomponent_get_first_property(event, ICAL_RECURRENCEID_PROPERTY);
        const char* uid = icalcomponent_get_uid(event);
        if (!recurrenceId || !uid)
            continue;
        const icaltimetype original = withZone(icalcomponent_get_recurrenceid(event), recurrenceId);
        if (const std::optional<double> start = unixSeconds(original))
            movedByUid[QByteArray(uid)].insert(*start);
    }
    std::vector<Series> series;
    int eventNumber = 0;
    for (icalcomponent* event : events) {
        if (isCancelled(cancelled))
            break;
        ++eventNumber;
        if (std::optional<Series> digested = digest(event, movedByUid)) {
            digested->eventNumber = eventNumber;
            series.push_back(std::move(*digested));
        }
    }
    return series;
}

// A rule being walked: where its iterator stands and how far it got.
struct Walk {
    size_t series { 0 };
    RecurrenceIterator iterator;
    std::optional<SubDailyRecurrence> subDaily;
    double reached { 0 };
    bool done { false };
};

// Wall clocks jump by an hour at most where a zone changes its offset.
constexpr qint64 offsetChangeMargin = 3600;

std::optional<SubDailyRecurrence> startSubDailyWalk(const Series& series, double from)
{
    SubDailyRecurrence walk = *series.subDaily;
    walk.skipTo(RecurrenceFilters::wallSeconds(timeLike(from, series.dtstart)) - offsetChangeMargin);
    return walk;
}

RecurrenceIterator startWalk(const Series& series, double from)
{
    const icalrecurrencetype rule = icalproperty_get_rrule(series.rule);
    RecurrenceIterator iterator(icalrecur_iterator_new(rule, series.dtstart));
    // Jumping to the window keeps long-running series cheap; a COUNT rule must be walked from its first
    // instance, as must a window before the series.
    if (iterator && rule.count == 0 && from > series.start
        && !icalrecur_iterator_set_start(iterator.get(), timeLike(from, series.dtstart)))
        iterator.reset(icalrecur_iterator_new(rule, series.dtstart));
    return iterator;
}

}

void IcalCalendarFiles::ComponentDeleter::operator()(icalcomponent_impl* component) const
{
    icalcomponent_free(component);
}

IcalCalendarFiles::IcalCalendarFiles()
{
    // libical may be built to abort on a parse error; a broken calendar file must not end the program.
    icalerror_set_errors_are_fatal(0);
}

IcalCalendarFiles::~IcalCalendarFiles() = default;

QStringList IcalCalendarFiles::calendarFiles()
{
    QStringList files;
    const QDir own(XdgPaths::configHome() + QLatin1Char('/') + QLatin1String(XdgPaths::appFolderName)
        + QStringLiteral("/calendars"));
    for (const QString& name : own.entryList({ QStringLiteral("*.ics") }, QDir::Files, QDir::Name))
        files << own.filePath(name);
    const QDir evolution(XdgPaths::dataHome() + QStringLiteral("/evolution/calendar"));
    for (const QString& name : evolution.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name)) {
        const QString path = evolution.filePath(name) + QStringLiteral("/calendar.ics");
        if (QFileInfo::exists(path))
            files << path;
    }
    return files;
}

IcalCalendarFiles::ParsedFile* IcalCalendarFiles::parsedFile(const QString& path, const std::atomic_bool* cancelled)
{
    const QFileInfo info(path);
    if (!isReadableFile(path)) {
        m_files.erase(path);
        return nullptr;
    }
    if (auto cached = m_files.find(path); cached != m_files.end()) {
        ParsedFile& file = cached->second;
        if (file.size == info.size() && file.modified == info.lastModified()
            && file.metadataChanged == info.metadataChangeTime())
            return &file;
    }
    QFile input(path);
    if (!input.open(QIODevice::ReadOnly)) {
        m_files.erase(path);
        return nullptr;
    }
    ParsedFile parsed;
    parsed.size = info.size();
    parsed.modified = info.lastModified();
    parsed.metadataChanged = info.metadataChangeTime();
    std::optional<QByteArray> text = readWhole(input, cancelled);
    if (text && !text->isEmpty())
        parsed.root.reset(parse(std::move(*text), cancelled, m_parsedBytes));
    if (parsed.root)
        parsed.series = digestFile(parsed.root.get(), cancelled);
    // What a cancelled question read is dropped, and so is not taken for the whole file.
    if (isCancelled(cancelled))
        return nullptr;
    reportRefusals(path, parsed.series);
    ParsedFile& file = m_files[path];
    file = std::move(parsed);
    return &file;
}

namespace {

// Takes one step of a walk: at most one libical call on a rule that cannot run away, or one period of
// a sub-daily rule. Returns the start of an instance the step found.
std::optional<double> step(Walk& walk, const Series& series, double until)
{
    if (walk.subDaily) {
        const SubDailyRecurrence::Step next = walk.subDaily->next();
        if (next.kind == SubDailyRecurrence::Step::Kind::end) {
            walk.done = true;
            return std::nullopt;
        }
        const std::optional<double> at = unixSeconds(RecurrenceFilters::timeAt(next.wall, series.dtstart));
        if (!at)
            return std::nullopt;
        walk.reached = std::max(walk.reached, *at);
        if (*at >= until) {
            walk.done = true;
            return std::nullopt;
        }
        if (next.kind == SubDailyRecurrence::Step::Kind::gap)
            return std::nullopt;
        return at;
    }
    const icaltimetype next = icalrecur_iterator_next(walk.iterator.get());
    if (icaltime_is_null_time(next)) {
        walk.done = true;
        return std::nullopt;
    }
    const std::optional<double> start = unixSeconds(next);
    if (!start)
        return std::nullopt;
    walk.reached = *start;
    if (*start >= until) {
        walk.done = true;
        return std::nullopt;
    }
    return start;
}

// Expands a file's series over [from, until) within `budget` steps (lowered by the steps taken) and
// until `deadline`. `unfinished` receives the event numbers of the series cut short.
std::unique_ptr<IcalCalendarFiles::Expansion> expand(const std::vector<Series>& series, double from, double until,
    int& budget, std::chrono::steady_clock::time_point deadline, const std::atomic_bool* cancelled,
    std::vector<int>& unfinished)
{
    std::vector<std::vector<CalendarEvent>> found(series.size());
    int kept = 0;
    // False once the file has given as many occurrences as it may.
    auto keep = [&](size_t index, double start) {
        if (start < from || start >= until)
            return true;
        if (kept == IcalCalendarFiles::maximumOccurrencesPerFile)
            return false;
        ++kept;
        found[index].push_back(series[index].occurrence(start));
        return true;
    };

    bool full = false;
    // Setting up a walk for each of tens of thousands of series takes long enough to heed a cancel.
    bool cancelledBeforeEverySeries = false;
    std::vector<Walk> walks;
    for (size_t index = 0; index < series.size(); ++index) {
        if (isCancelled(cancelled)) {
            cancelledBeforeEverySeries = true;
            break;
        }
        for (double start : series[index].fixedStarts)
            full = !keep(index, start) || full;
        const double reached = std::min(from, series[index].start);
        if (series[index].subDaily)
            walks.push_back(Walk { index, nullptr, startSubDailyWalk(series[index], from), reached, false });
        else if (series[index].rule) {
            if (RecurrenceIterator iterator = startWalk(series[index], from))
                walks.push_back(Walk { index, std::move(iterator), std::nullopt, reached, false });
        }
    }

    // Occurrences that are not walked were dropped, or series were not looked at: nothing past `from` is
    // known to be complete.
    double completeUntil = full || cancelledBeforeEverySeries ? from : until;
    auto unfinishedWalk
        = [&] { return std::any_of(walks.begin(), walks.end(), [](const Walk& walk) { return !walk.done; }); };
    auto stopped
        = [&] { return budget <= 0 || std::chrono::steady_clock::now() >= deadline || isCancelled(cancelled); };
    while (!full && unfinishedWalk() && !stopped()) {
        for (Walk& walk : walks) {
            for (int turn = 0; !walk.done && !full && turn < stepsPerTurn && !stopped(); ++turn) {
                --budget;
                const std::optional<double> start = step(walk, series[walk.series], until);
                if (start && !series[walk.series].excluded.contains(*start))
                    full = !keep(walk.series, *start);
            }
            if (full)
                break;
        }
    }
    // A walk cut short is complete only up to where it stopped.
    for (const Walk& walk : walks) {
        if (!walk.done) {
            completeUntil = std::min(completeUntil, walk.reached);
            unfinished.push_back(series[walk.series].eventNumber);
        }
    }

    auto expansion = std::make_unique<IcalCalendarFiles::Expansion>();
    expansion->from = from;
    expansion->completeUntil = completeUntil;
    for (std::vector<CalendarEvent>& occurrences : found)
        std::move(occurrences.begin(), occurrences.end(), std::back_inserter(expansion->occurrences));
    return expansion;
}

}

std::vector<CalendarEvent> IcalCalendarFiles::events(Date fromDate, Date toDate, const std::atomic_bool* cancelled)
{
    const double from = fromDate.unixSeconds();
    const double to = toDate.unixSeconds();
    std::vector<CalendarEvent> out;
    const QStringList files = calendarFiles();
    for (auto it = m_files.begin(); it != m_files.end();)
        it = files.contains(it->first) ? std::next(it) : m_files.erase(it);

    // Each file has a budget of its own, so that a hostile file cannot crowd out the others.
    for (const QString& path : files) {
        if (isCancelled(cancelled))
            break;
        ParsedFile* file = parsedFile(path, cancelled);
        if (!file || !file->root)
            continue;
        Expansion* expansion = file->expansion.get();
        if (!expansion || from < expansion->from || to > expansion->completeUntil) {
            int budget = maximumStepsPerFile;
            std::vector<int> unfinished;
            file->expansion = expand(file->series, from, to + expansionMargin, budget,
                std::chrono::steady_clock::now() + maximumExpansionTime, cancelled, unfinished);
            ++m_expansionCount;
            expansion = file->expansion.get();
            if (!unfinished.empty() && !isCancelled(cancelled))
                reportCutShort(path, unfinished, expansion->completeUntil);
        }
        for (const CalendarEvent& occurrence : expansion->occurrences) {
            const double start = occurrence.startDate.unixSeconds();
            if (start >= from && start < to)
                out.push_back(occurrence);
        }
    }
    return out;
}

void IcalCalendarFiles::reportRefusals(const QString& path, const std::vector<Series>& series)
{
    for (const Series& entry : series) {
        if (!entry.refusal
            || !m_reported.insert(path + QStringLiteral("#rule") + QString::number(entry.eventNumber)).second)
            continue;
        qCWarning(lcSession, "Calendar: event %d of %s skipped: its recurrence rule is left out (%s)",
            entry.eventNumber, qUtf8Printable(path), qUtf8Printable(*entry.refusal));
    }
}

void IcalCalendarFiles::reportCutShort(const QString& path, const std::vector<int>& eventNumbers, double completeUntil)
{
    if (!m_reported.insert(path + QStringLiteral("#cut")).second)
        return;
    QStringList numbers;
    for (int number : eventNumbers)
        numbers << QString::number(number);
    qCWarning(lcSession, "Calendar: expanding %s was cut short; events %s skipped after %s", qUtf8Printable(path),
        qUtf8Printable(numbers.join(QStringLiteral(", "))),
        qUtf8Printable(QDateTime::fromSecsSinceEpoch(qint64(completeUntil), Qt::UTC).toString(Qt::ISODate)));
}
