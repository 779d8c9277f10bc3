#pragma once

#include "model/Date.h"

#include <QString>
#include <deque>
#include <optional>

// The switches of the last hour that left the work context, as the load score counts them. Moving
// between two applications of one work context (an editor and its helper, two browsers) is no switch.
// Lives in memory only.
class MeaningfulAppSwitches {
public:
    static constexpr double window = 3600;

    // Notes the application in front. A change to another work context stamps `now` and drops stamps an
    // hour old or older; nothing in front, or the same application, changes nothing.
    void record(const std::optional<QString>& bundleID, Date now);

    // Trimmed only when a switch is recorded, so stamps older than an hour count until the next switch.
    int count() const { return static_cast<int>(m_timestamps.size()); }
    const std::deque<Date>& timestamps() const { return m_timestamps; }
    const std::optional<QString>& previousForegroundBundleID() const { return m_previousForegroundBundleID; }
    void clearPrevious() { m_previousForegroundBundleID.reset(); }

private:
    std::optional<QString> m_previousForegroundBundleID;
    std::deque<Date> m_timestamps;
};
