#pragma once

#include <QByteArray>
#include <QString>
#include <vector>

// Calendar files an invitation could bring, each of which once made a question take minutes or never
// end. Asked on Monday 9 March 2026 around 10:00 in Berlin (UTC+1).
struct CraftedCalendar {
    const char* name;
    QByteArray text;
    // The title the earliest event of a question at 10:00 starts with; empty when it is another file's.
    QString earliestTitle;

    static std::vector<CraftedCalendar> all();
    // A long-kept calendar: `eventCount` single events of about 140 bytes each, one every three hours from
    // 2000 on, followed by one more, titled "Last of the file", at 10:15 on the day of the questions.
    static QByteArray large(int eventCount);
};
