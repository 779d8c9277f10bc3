#pragma once

#include "model/ActivitySnapshot.h"
#include "model/Date.h"
#include "model/FocusSessionState.h"
#include "model/PromptAppUsage.h"

#include <QHash>
#include <QString>
#include <optional>
#include <vector>

// Time in front of one application during the running focus session.
struct AppUsageEntry {
    QString bundleIdentifier; // the dwell key: web apps hosted by the browser count under the browser
    QString name;
    double dwellSeconds { 0 };

    bool operator==(const AppUsageEntry&) const = default;
};

// What a recovery prompt may say about the session's applications.
struct AppUsageSummary {
    std::vector<AppUsageEntry> entries; // largest dwell first
    int minutesSinceLastActivity { 0 }; // whole minutes, never negative
    double sessionDuration { 0 };

    bool operator==(const AppUsageSummary&) const = default;
};

// Measures how long each application was in front during the running focus session. Each interval
// between two ticks is credited to the application that was in front when it began; intervals that
// begin outside a session, while locked or asleep, or in a non-work or utility application are not
// credited at all.
class SessionAppUsageTracker {
public:
    static constexpr QStringView unknownName = u"Unknown";

    void tick(const ActivitySnapshot& snapshot, FocusSessionState sessionState, Date now);
    void reset();

    // The dwell so far, the interval in progress included; does not change the tracker.
    AppUsageSummary usageSummary(const ActivitySnapshot& snapshot, Date now, double sessionDuration) const;
    // The name last seen for a dwell key, or "Unknown".
    QString displayName(const QString& bundleID) const;

    // Up to `limit` work applications that held at least a tenth of the session and at least 300 s, in
    // the order given.
    static std::vector<PromptAppUsage> featuredApps(
        int limit, const std::vector<AppUsageEntry>& entries, double sessionDuration);
    // The first work application of the list, else its first entry. The session duration plays no part.
    static std::optional<AppUsageEntry> primaryApp(const std::vector<AppUsageEntry>& entries, double sessionDuration);

    // Credited seconds of a dwell key (the interval in progress excluded).
    double dwellSeconds(const QString& bundleID) const { return m_dwellByBundle.value(bundleID, 0.0); }
    const std::optional<QString>& currentBundleID() const { return m_currentBundleID; }
    std::optional<Date> lastTickAt() const { return m_lastTickAt; }

    // The dwell key of an identifier: every web app hosted by the browser counts as the browser.
    static QString dwellKey(const QString& bundleID);

private:
    QHash<QString, double> m_dwellByBundle;
    QHash<QString, QString> m_nameByBundle;
    std::optional<QString> m_currentBundleID;
    std::optional<Date> m_lastTickAt;
};
