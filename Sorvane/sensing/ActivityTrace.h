#pragma once

#include "model/Date.h"
#include "model/Result.h"
#include "sensing/SensingBackend.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <optional>
#include <vector>

// One probe of a recorded activity trace: what the desktop reported at `time`, and the input events
// counted in the second that starts there.
struct ActivityTraceRecord {
    Date time;
    // None when no application was in front.
    std::optional<RunningApplication> frontmost;
    // When the pointer last moved; none when unknown.
    std::optional<Date> pointerMovedAt;
    int keys { 0 };
    int clicks { 0 };
    int scrolls { 0 };
    bool locked { false };
    bool sleeping { false };

    friend bool operator==(const ActivityTraceRecord&, const ActivityTraceRecord&) = default;
};

// Recorded activity as JSON Lines, one probe per line, in strictly increasing time:
//
//   {"t": 700000000, "app": "com.microsoft.VSCode", "name": "VS Code", "pointerIdle": 0.5,
//    "keys": 12, "clicks": 1, "scrolls": 0, "locked": false, "sleeping": false}
//
// "t" is seconds since 2001-01-01Z or an ISO 8601 date-time with an offset. A probe holds until the
// next one. Fields left out keep the previous probe's value, except the counts, which are 0; null
// clears "app", "name" and "pointerIdle"; a new "app" without "name" has no name. "pointerIdle" is
// seconds since the pointer moved at "t" and keeps growing while left out. Unknown fields are ignored.
//
// Reading never fails on content: a malformed, truncated or out-of-order line is skipped and reported
// with its line number, and the probes before and after it are kept.
class ActivityTrace {
public:
    struct Issue {
        int line { 0 }; // 1-based
        QString message;
    };

    // Counts above this per second are taken for garbage rather than input.
    static constexpr int maxEventsPerSecond = 10000;

    static ActivityTrace parse(QByteArrayView text);
    // Fails only when the file cannot be read.
    static Result<ActivityTrace, QString> load(const QString& path);

    const std::vector<ActivityTraceRecord>& records() const { return m_records; }
    const std::vector<Issue>& issues() const { return m_issues; }
    bool isEmpty() const { return m_records.empty(); }
    Date startTime() const;
    Date endTime() const;

    // Writes every probe in full, one line each.
    static QByteArray toJsonLine(const ActivityTraceRecord& record);
    QByteArray toJsonLines() const;

private:
    std::vector<ActivityTraceRecord> m_records;
    std::vector<Issue> m_issues;
};
