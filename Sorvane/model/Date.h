#pragma once

#include <QDateTime>
#include <compare>
#include <optional>

// A point in time: seconds since 2001-01-01T00:00:00Z. Stored rows and every interval in the program
// use this reference date, so it is a plain double and not a QDateTime.
struct Date {
    double secondsSinceReferenceDate { 0 };

    // Seconds between 1970-01-01 and 2001-01-01.
    static constexpr double unixOffset = 978307200.0;

    static constexpr Date fromReference(double seconds) { return Date { seconds }; }
    static constexpr Date fromUnix(double unixSeconds) { return Date { unixSeconds - unixOffset }; }
    static Date fromQDateTime(const QDateTime& dateTime);

    constexpr double unixSeconds() const { return secondsSinceReferenceDate + unixOffset; }
    QDateTime toQDateTime() const; // in local time
    QString iso8601Utc() const;
    static std::optional<Date> fromIso8601(const QString& text);

    constexpr double timeIntervalSince(Date other) const
    {
        return secondsSinceReferenceDate - other.secondsSinceReferenceDate;
    }
    constexpr Date addingTimeInterval(double seconds) const { return Date { secondsSinceReferenceDate + seconds }; }

    constexpr Date operator+(double seconds) const { return addingTimeInterval(seconds); }
    constexpr Date operator-(double seconds) const { return addingTimeInterval(-seconds); }
    constexpr double operator-(Date other) const { return timeIntervalSince(other); }
    constexpr Date& operator+=(double seconds)
    {
        secondsSinceReferenceDate += seconds;
        return *this;
    }
    constexpr auto operator<=>(const Date&) const = default;
};
