#include "platform/IcalCalendarSource.h"

#include "model/XdgPaths.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTimeZone>
#include <libical/ical.h>
#include <optional>
#include <set>
#include <utility>

namespace {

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

struct Occurrences {
    double from;
    double to;
    std::vector<CalendarEvent>& out;
    const std::optional<QString>& title;
    double duration;
    bool isAllDay;

    void add(double start) const
    {
        const double end = start + duration;
        const bool overlaps = start < to && (end > from || start >= from);
        if (!overlaps)
            return;
        out.push_back(CalendarEvent {
            .title = title,
            .startDate = Date::fromUnix(start),
            .endDate = Date::fromUnix(end),
            .isAllDay = isAllDay,
        });
    }
};

// Starts of the instances that moved elsewhere (RECURRENCE-ID) or were removed (EXDATE).
using ExcludedStarts = std::set<double>;

void expandSeries(
    icaltimetype dtstart, icalproperty* rruleProperty, const ExcludedStarts& excluded, const Occurrences& occurrences)
{
    const icalrecurrencetype rule = icalproperty_get_rrule(rruleProperty);
    icalrecur_iterator* iterator = icalrecur_iterator_new(rule, dtstart);
    if (!iterator)
        return;
    // Jumping close to the window keeps long-running series cheap; a COUNT rule must be walked from its
    // first instance, as must a window before the series.
    const std::optional<double> seriesStart = unixSeconds(dtstart);
    const double jumpTo = occurrences.from - occurrences.duration;
    if (rule.count == 0 && seriesStart && jumpTo > *seriesStart) {
        if (!icalrecur_iterator_set_start(iterator, timeLike(jumpTo, dtstart))) {
            icalrecur_iterator_free(iterator);
            iterator = icalrecur_iterator_new(rule, dtstart);
            if (!iterator)
                return;
        }
    }
    for (int step = 0; step < IcalCalendarSource::maximumRecurrenceSteps; ++step) {
        const icaltimetype next = icalrecur_iterator_next(iterator);
        if (icaltime_is_null_time(next))
            break;
        const std::optional<double> start = unixSeconds(next);
        if (!start)
            continue;
        if (*start >= occurrences.to)
            break;
        if (!excluded.contains(*start))
            occurrences.add(*start);
    }
    icalrecur_iterator_free(iterator);
}

void addRecurrenceDates(icalcomponent* event, const ExcludedStarts& excluded, const Occurrences& occurrences)
{
    for (icalproperty* property = icalcomponent_get_first_property(event, ICAL_RDATE_PROPERTY); property;
         property = icalcomponent_get_next_property(event, ICAL_RDATE_PROPERTY)) {
        const icaldatetimeperiodtype rdate = icalproperty_get_rdate(property);
        const icaltimetype time = icaltime_is_null_time(rdate.time) ? rdate.period.start : rdate.time;
        const std::optional<double> start = unixSeconds(withZone(time, property));
        if (start && !excluded.contains(*start))
            occurrences.add(*start);
    }
}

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

void addOccurrences(icalcomponent* event, const std::map<QByteArray, ExcludedStarts>& movedByUid, double from,
    double to, std::vector<CalendarEvent>& out)
{
    icalproperty* dtstartProperty = icalcomponent_get_first_property(event, ICAL_DTSTART_PROPERTY);
    if (!dtstartProperty)
        return;
    const icaltimetype dtstart = withZone(icalcomponent_get_dtstart(event), dtstartProperty);
    const std::optional<double> start = unixSeconds(dtstart);
    if (!start)
        return;
    icaltimetype dtend = icalcomponent_get_dtend(event);
    dtend = withZone(dtend, icalcomponent_get_first_property(event, ICAL_DTEND_PROPERTY));
    const std::optional<double> end = unixSeconds(dtend);
    const double duration = end && *end > *start ? *end - *start : 0;

    const std::optional<QString> title = titleOf(event);
    const Occurrences occurrences { from, to, out, title, duration, bool(dtstart.is_date) };

    icalproperty* rrule = icalcomponent_get_first_property(event, ICAL_RRULE_PROPERTY);
    const bool isMovedInstance = icalcomponent_get_first_property(event, ICAL_RECURRENCEID_PROPERTY) != nullptr;
    if (isMovedInstance || (!rrule && !icalcomponent_get_first_property(event, ICAL_RDATE_PROPERTY))) {
        occurrences.add(*start);
        return;
    }

    ExcludedStarts excluded = exceptionDates(event);
    if (const char* uid = icalcomponent_get_uid(event)) {
        if (auto moved = movedByUid.find(QByteArray(uid)); moved != movedByUid.end())
            excluded.insert(moved->second.begin(), moved->second.end());
    }
    if (rrule)
        expandSeries(dtstart, rrule, excluded, occurrences);
    else if (!excluded.contains(*start))
        occurrences.add(*start);
    addRecurrenceDates(event, excluded, occurrences);
}

bool isReadableFile(const QString& path)
{
    const QFileInfo info(path);
    return info.isFile() && info.isReadable();
}

}

void IcalCalendarSource::ComponentDeleter::operator()(icalcomponent_impl* component) const
{
    icalcomponent_free(component);
}

IcalCalendarSource::IcalCalendarSource()
{
    // libical may be built to abort on a parse error; a broken calendar file must not end the program.
    icalerror_set_errors_are_fatal(0);
}

IcalCalendarSource::~IcalCalendarSource() = default;

QStringList IcalCalendarSource::calendarFiles()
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

CalendarAuthorizationStatus IcalCalendarSource::authorizationStatus() const
{
    const QStringList files = calendarFiles();
    const bool anyReadable = std::any_of(files.begin(), files.end(), isReadableFile);
    return anyReadable ? CalendarAuthorizationStatus::fullAccess : CalendarAuthorizationStatus::denied;
}

void IcalCalendarSource::requestFullAccess(std::function<void(bool granted)> completion)
{
    const bool granted = authorizationStatus() == CalendarAuthorizationStatus::fullAccess;
    if (completion)
        completion(granted);
}

const IcalCalendarSource::ParsedFile* IcalCalendarSource::parsedFile(const QString& path)
{
    const QFileInfo info(path);
    if (!info.isFile() || !info.isReadable()) {
        m_files.erase(path);
        return nullptr;
    }
    if (auto cached = m_files.find(path); cached != m_files.end()) {
        const ParsedFile& file = cached->second;
        if (file.size == info.size() && file.modified == info.lastModified()
            && file.metadataChanged == info.metadataChangeTime())
            return &file;
    }
    QFile input(path);
    if (!input.open(QIODevice::ReadOnly)) {
        m_files.erase(path);
        return nullptr;
    }
    const QByteArray text = input.readAll();
    ParsedFile& file = m_files[path];
    file.size = info.size();
    file.modified = info.lastModified();
    file.metadataChanged = info.metadataChangeTime();
    file.root.reset(text.isEmpty() ? nullptr : icalparser_parse_string(text.constData()));
    return &file;
}

std::vector<CalendarEvent> IcalCalendarSource::events(Date from, Date to)
{
    std::vector<CalendarEvent> out;
    const QStringList files = calendarFiles();
    for (auto it = m_files.begin(); it != m_files.end();)
        it = files.contains(it->first) ? std::next(it) : m_files.erase(it);

    for (const QString& path : files) {
        const ParsedFile* file = parsedFile(path);
        if (!file || !file->root)
            continue;
        std::vector<icalcomponent*> events;
        collectEvents(file->root.get(), events);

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
        for (icalcomponent* event : events)
            addOccurrences(event, movedByUid, from.unixSeconds(), to.unixSeconds(), out);
    }
    return out;
}
