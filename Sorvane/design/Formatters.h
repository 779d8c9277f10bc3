#pragma once

#include <QString>

class QDate;
class QLocale;

// Compact duration: "<1m" under a minute (and for negative input), "59m", "1h 5m", "26h 0m".
QString formatMinutes(double seconds);

// Countdown "m:ss" with unpadded, unbounded minutes: "0:05", "75:00"; negative input gives "0:00".
QString formatDuration(double seconds);

// The locale's own way of writing a date with an abbreviated weekday, an abbreviated month and the
// day, without the year ("ddd, MMM d" in English, "ddd, d. MMM" in German, "M月d日(ddd)" in Japanese),
// as a QLocale date format. Its order and separators come from the locale's date patterns.
QString weekdayMonthDayFormat(const QLocale& locale);
// The date written so, in the program's locale (L10n::locale()), the one every screen uses.
QString formatWeekdayMonthDay(const QDate& date);
