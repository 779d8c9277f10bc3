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
};
