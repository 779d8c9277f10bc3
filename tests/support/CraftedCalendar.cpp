/*
 * Generates iCalendar text for tests: small files whose recurrence rules are costly to expand, and
 * one large file of plain events. Two helpers wrap a body in the calendar and event frames, and
 * each event gets its UID and a fixed DTSTAMP.
 */
#include "support/CraftedCalendar.h"

#include <QDateTime>

namespace {

QByteArray calendar(const QByteArray& body)
{
    // Lines end in CRLF, and the body must already end with one.
    return "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Sorvane tests//EN\r\n" + body + "END:VCALENDAR\r\n";
}

QByteArray event(const QByteArray& uid, const QByteArray& lines)
{
    return "BEGIN:VEVENT\r\nUID:" + uid + "\r\nDTSTAMP:20260101T000000Z\r\n" + lines + "END:VEVENT\r\n";
}

}

std::vector<CraftedCalendar> CraftedCalendar::all()
{
    // 207 bytes, never an instance: libical walks second by second through the centuries.
    const QByteArray never = "BEGIN:VCALENDAR\r\nBEGIN:VEVENT\r\nUID:never\r\nSUMMARY:Never\r\n"
                             "DTSTART:20260101T000000Z\r\nRRULE:FREQ=SECONDLY;BYMONTH=2;BYMONTHDAY=30\r\n"
                             "END:VEVENT\r\nEND:VCALENDAR\r\n";
    QByteArray sparse;
    QByteArray minutely;
    QByteArray counted;
    QByteArray setPositions;
    // Ten events per file: sparse minutes run from 10 to 19, minutely starts fall on days 1 to 9
    // with i = 9 wrapping back to day 1, and minutely intervals run from 7 to 16 minutes.
    for (int i = 0; i < 10; ++i) {
        const QByteArray n = QByteArray::number(i);
        // Once a year, at 10:1<i> on the 9th of March in Berlin.
        sparse += event("sparse-" + n,
            "SUMMARY:Sparse " + n
                + "\r\nDTSTART:20000101T000000Z\r\nRRULE:FREQ=SECONDLY;BYMONTH=3;BYMONTHDAY=9;BYHOUR=9;BYMINUTE=1" + n
                + ";BYSECOND=0\r\n");
        // Instances lasting decades, so that every one since 2000 overlaps the question.
        minutely += event("minutely-" + n,
            "SUMMARY:Minutely " + n + "\r\nDTSTART:2000010" + QByteArray::number(1 + i % 9)
                + "T000000Z\r\nDURATION:P3000W\r\nRRULE:FREQ=MINUTELY;INTERVAL=" + QByteArray::number(7 + i) + "\r\n");
        // Counted rules whose filters hide which instance is which, so they are walked from 2000.
        counted += event("counted-" + n,
            "SUMMARY:Counted " + n + "\r\nDTSTART:20000101T000000Z\r\nRRULE:FREQ="
                + (i % 2 ? "SECONDLY;COUNT=2000000000;BYHOUR=1" : "MINUTELY;COUNT=2000000000;BYDAY=SU") + "\r\n");
        // Positions no period ever has.
        setPositions += event("setpos-" + n,
            "SUMMARY:Set position " + n + "\r\nDTSTART:20000101T000000Z\r\nRRULE:FREQ="
                + (i % 2 ? "SECONDLY;BYSETPOS=2" : "MONTHLY;BYDAY=5MO;BYMONTHDAY=1;BYSETPOS=-1") + "\r\n");
    }
    // Only the sparse and minutely files name an expected title; the others leave it empty.
    return {
        { "never", never, QString() },
        { "sparse secondly", calendar(sparse), QStringLiteral("Sparse 0") },
        { "minutely over decades", calendar(minutely), QStringLiteral("Minutely") },
        { "huge counts", calendar(counted), QString() },
        { "unbounded rules with BYSETPOS", calendar(setPositions), QString() },
    };
}

QByteArray CraftedCalendar::large(int eventCount)
{
    // Events start at 08:00 UTC, three hours apart and 30 minutes long; for example, event 9
    // starts 27 hours in, at 11:00 the next day.
    const QDateTime first(QDate(2000, 1, 1), QTime(8, 0), Qt::UTC);
    auto utc = [](const QDateTime& time) { return time.toString(QStringLiteral("yyyyMMdd'T'HHmmss'Z'")).toLatin1(); };
    QByteArray body;
    body.reserve(eventCount * 150);
    for (int i = 0; i < eventCount; ++i) {
        const QByteArray n = QByteArray::number(i);
        // The offset is taken in 64 bits; in int, i * 10800 would pass the limit above about
        // 198,800 events.
        const QDateTime start = first.addSecs(qint64(i) * 3 * 3600);
        body += event("large-" + n,
            "SUMMARY:Meeting " + n + "\r\nDTSTART:" + utc(start) + "\r\nDTEND:" + utc(start.addSecs(1800)) + "\r\n");
    }
    // It is appended after every generated event so that it sits at the very end of the file;
    // 09:15 UTC is 10:15 in Berlin.
    body += event("large-last", "SUMMARY:Last of the file\r\nDTSTART:20260309T091500Z\r\nDURATION:PT15M\r\n");
    return calendar(body);
}
