/*
 * Reads and writes activity traces as JSON Lines, one object per line with a time "t" and optional
 * app, name, pointer idle seconds, event counts and lock and sleep flags. parse walks the text
 * line by line, and readLine applies each line on top of a Carried state, so fields left out
 * repeat the last valid line's values. A bad line becomes an issue with its line number and leaves
 * the carried state untouched. toJsonLine writes every field, with nulls for absent ones, so its
 * lines never depend on carrying.
 */
#include "sensing/ActivityTrace.h"

#include "sensing/BundleIdentifier.h"

#include <QDateTime>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonParseError>
#include <QJsonValue>
#include <cmath>

namespace {

// What the previous valid line left behind for the fields a line leaves out.
struct Carried {
    // Times must strictly increase, and each new line is compared against this.
    std::optional<Date> lastTime;
    std::optional<QString> bundleIdentifier;
    std::optional<QString> name;
    // Kept as a moment rather than an idle span, so a carried value keeps ageing as later lines
    // advance.
    std::optional<Date> pointerMovedAt;
    // Flags carry too: a line without "locked" keeps the previous value, which starts at false.
    bool locked { false };
    bool sleeping { false };
};

struct LineError {
    QString message;
};

std::optional<Date> parseTime(const QJsonValue& value)
{
    // Numbers count seconds from Date's reference, and NaN or infinity is refused.
    if (value.isDouble()) {
        double seconds = value.toDouble();
        if (!std::isfinite(seconds))
            return std::nullopt;
        return Date::fromReference(seconds);
    }
    if (value.isString()) {
        // Without an offset the time is local wall-clock time.
        QDateTime dateTime = QDateTime::fromString(value.toString(), Qt::ISODateWithMs);
        if (!dateTime.isValid())
            return std::nullopt;
        return Date::fromQDateTime(dateTime);
    }
    return std::nullopt;
}

std::optional<LineError> readCount(const QJsonObject& object, QLatin1String key, int& out)
{
    QJsonValue value = object.value(key);
    // Counts do not carry: an absent key means 0 for this line.
    if (value.isUndefined()) {
        out = 0;
        return std::nullopt;
    }
    double number = value.toDouble(-1);
    if (!value.isDouble() || number < 0 || number > ActivityTrace::maxEventsPerSecond || std::floor(number) != number)
        return LineError {
            QStringLiteral("\"%1\" must be a whole number from 0 to %2").arg(key).arg(ActivityTrace::maxEventsPerSecond)
        };
    out = static_cast<int>(number);
    return std::nullopt;
}

std::optional<LineError> readFlag(const QJsonObject& object, QLatin1String key, bool& inOut)
{
    QJsonValue value = object.value(key);
    if (value.isUndefined())
        return std::nullopt;
    if (!value.isBool())
        return LineError { QStringLiteral("\"%1\" must be true or false").arg(key) };
    inOut = value.toBool();
    return std::nullopt;
}

// Applies one line on top of the carried state; the state changes only when the line is valid.
std::optional<LineError> readLine(QByteArrayView line, Carried& carried, ActivityTraceRecord& record)
{
    QJsonParseError parseError;
    QJsonDocument document = QJsonDocument::fromJson(line.toByteArray(), &parseError);
    if (parseError.error != QJsonParseError::NoError)
        return LineError {
            QStringLiteral("not valid JSON (%1 at offset %2)").arg(parseError.errorString()).arg(parseError.offset)
        };
    if (!document.isObject())
        return LineError { QStringLiteral("not a JSON object") };
    QJsonObject object = document.object();

    // Work on a copy; carried is overwritten only after every check has passed, so an invalid line
    // leaves no trace.
    Carried next = carried;

    QJsonValue timeValue = object.value(QLatin1String("t"));
    if (timeValue.isUndefined())
        return LineError { QStringLiteral("missing \"t\"") };
    std::optional<Date> time = parseTime(timeValue);
    if (!time)
        return LineError { QStringLiteral("\"t\" must be seconds since 2001-01-01Z or an ISO 8601 date-time") };
    // Equal times are refused too: a line at 10 after a valid line at 10 is an error.
    if (carried.lastTime && *time <= *carried.lastTime)
        return LineError { QStringLiteral("\"t\" is not after the previous probe") };
    next.lastTime = time;

    QJsonValue app = object.value(QLatin1String("app"));
    if (!app.isUndefined()) {
        if (app.isNull()) {
            next.bundleIdentifier.reset();
        } else if (!app.isString()) {
            return LineError { QStringLiteral("\"app\" must be a string or null") };
        } else if (!BundleIdentifier::isAcceptable(app.toString())) {
            return LineError { QStringLiteral("\"app\" may only hold letters, digits, '.', '_' and '-'") };
        } else {
            next.bundleIdentifier = app.toString();
        }
        // Any "app" key, even null, clears the carried name, so a new app never inherits the old
        // one's name; a "name" on the same line then sets it.
        next.name.reset();
    }
    QJsonValue name = object.value(QLatin1String("name"));
    if (!name.isUndefined()) {
        if (name.isNull())
            next.name.reset();
        else if (name.isString())
            next.name = name.toString();
        else
            return LineError { QStringLiteral("\"name\" must be a string or null") };
    }

    QJsonValue pointerIdle = object.value(QLatin1String("pointerIdle"));
    if (!pointerIdle.isUndefined()) {
        double seconds = pointerIdle.toDouble(-1);
        // Example: t = 100 with pointerIdle 4 stores a movement at 96; a later line at 110 without
        // the key still reports 96, that is 14 s idle.
        if (pointerIdle.isNull())
            next.pointerMovedAt.reset();
        else if (pointerIdle.isDouble() && std::isfinite(seconds) && seconds >= 0)
            next.pointerMovedAt = *time - seconds;
        else
            return LineError { QStringLiteral("\"pointerIdle\" must be a number of seconds, at least 0, or null") };
    }

    ActivityTraceRecord result;
    // Each count goes straight into result, and the first bad one fails the line.
    for (auto [key, out] :
        { std::pair { QLatin1String("keys"), &result.keys }, std::pair { QLatin1String("clicks"), &result.clicks },
            std::pair { QLatin1String("scrolls"), &result.scrolls } }) {
        if (auto error = readCount(object, key, *out))
            return error;
    }
    if (auto error = readFlag(object, QLatin1String("locked"), next.locked))
        return error;
    if (auto error = readFlag(object, QLatin1String("sleeping"), next.sleeping))
        return error;

    result.time = *time;
    // Set when either an identifier or a name is known, so a line with only a name still yields an
    // application.
    if (next.bundleIdentifier || next.name)
        result.frontmost = RunningApplication { next.bundleIdentifier, next.name };
    result.pointerMovedAt = next.pointerMovedAt;
    result.locked = next.locked;
    result.sleeping = next.sleeping;

    carried = next;
    record = result;
    return std::nullopt;
}

}

ActivityTrace ActivityTrace::parse(QByteArrayView text)
{
    ActivityTrace trace;
    Carried carried;
    int lineNumber = 0;
    qsizetype position = 0;
    // Every line is numbered, blank ones included, so issues point at the text as written; a last
    // line without a newline is still read.
    while (position < text.size()) {
        qsizetype end = text.indexOf('\n', position);
        if (end < 0)
            end = text.size();
        // Trimming also drops a trailing '\r', so CRLF text parses.
        QByteArrayView line = text.sliced(position, end - position).trimmed();
        position = end + 1;
        ++lineNumber;
        if (line.isEmpty())
            continue;

        ActivityTraceRecord record;
        if (auto error = readLine(line, carried, record))
            trace.m_issues.push_back({ lineNumber, error->message });
        else
            trace.m_records.push_back(std::move(record));
    }
    return trace;
}

Result<ActivityTrace, QString> ActivityTrace::load(const QString& path)
{
    QFile file(path);
    // Only an unreadable file fails the load; bad lines end up in the trace's issues instead.
    if (!file.open(QIODevice::ReadOnly))
        return QStringLiteral("cannot read %1: %2").arg(path, file.errorString());
    return parse(file.readAll());
}

Date ActivityTrace::startTime() const
{
    // An empty trace reports a default Date for both ends.
    return m_records.empty() ? Date {} : m_records.front().time;
}

Date ActivityTrace::endTime() const
{
    return m_records.empty() ? Date {} : m_records.back().time;
}

QByteArray ActivityTrace::toJsonLine(const ActivityTraceRecord& record)
{
    QJsonObject object;
    object.insert(QLatin1String("t"), record.time.secondsSinceReferenceDate);
    // Absent strings become JSON null, which parse reads back as clearing the field.
    auto optionalString = [](const std::optional<QString>& text) { return text ? QJsonValue(*text) : QJsonValue(); };
    object.insert(
        QLatin1String("app"), optionalString(record.frontmost ? record.frontmost->bundleIdentifier : std::nullopt));
    object.insert(
        QLatin1String("name"), optionalString(record.frontmost ? record.frontmost->localizedName : std::nullopt));
    // Written as a span from this record's time, the inverse of what parse stores.
    object.insert(QLatin1String("pointerIdle"),
        record.pointerMovedAt ? QJsonValue(record.time - *record.pointerMovedAt) : QJsonValue());
    object.insert(QLatin1String("keys"), record.keys);
    object.insert(QLatin1String("clicks"), record.clicks);
    object.insert(QLatin1String("scrolls"), record.scrolls);
    object.insert(QLatin1String("locked"), record.locked);
    object.insert(QLatin1String("sleeping"), record.sleeping);
    // Compact output keeps each record on one line, as parse expects.
    return QJsonDocument(object).toJson(QJsonDocument::Compact);
}

QByteArray ActivityTrace::toJsonLines() const
{
    QByteArray out;
    for (const ActivityTraceRecord& record : m_records) {
        out += toJsonLine(record);
        out += '\n';
    }
    return out;
}
