#pragma once

#include "model/Date.h"
#include "persistence/WeeklyMetrics.h"

#include <QColor>
#include <QString>
#include <memory>
#include <optional>
#include <vector>

class StoredFocusSession;

// What the weekly reflection card shows, computed from the week's figures: the total, the summary
// line, seven bars and the caption about the longest session.
struct WeeklyReflectionModel {
    WeeklyMetrics metrics { WeeklyMetrics::empty() };
    std::shared_ptr<StoredFocusSession> longestSession;

    static constexpr double barsHeight = 36;
    static constexpr double minimumBarHeight = 6;
    static constexpr double emptyBarHeight = 3;
    static constexpr double captionMinimumSeconds = 120;

    enum class BarEmphasis { peak, today, other, empty };
    struct Bar {
        double height { 0 };
        BarEmphasis emphasis { BarEmphasis::empty };
        QColor color;
        // The narrow weekday symbol of the bucket's day ("M").
        QString weekdayLetter;
    };

    // No focus session and no break this week: the card gives way to a quiet line.
    bool isEmpty() const;
    // "3h 20m" of the week's focus.
    QString totalText() const;
    // "deep focus · 3 breaks · 1 day".
    QString summaryLine() const;
    // One bar per daily bucket, oldest first; `today` picks the bar drawn brighter.
    std::vector<Bar> bars(Date today) const;
    // "Tuesday morning ran longest — 1h 25m of Xcode."; none without a session of two minutes or more.
    std::optional<QString> longestSessionCaption() const;

    // "3h 20m", "45m"; "0m" under a second.
    static QString durationWording(double seconds);
    // "morning", "afternoon", "evening" or "night" by the local hour.
    static QString dayPeriod(Date date);
};
