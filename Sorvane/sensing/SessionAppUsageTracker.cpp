/*
 * Turns periodic ticks into per-application foreground time for a focus session, and builds prompt
 * summaries from it. Each tick first credits the time since the previous tick to the key recorded
 * then, and only afterwards decides whether to record the new foreground app. Web apps fold into
 * the host browser's key through dwellKey, and names are cached per key for display. featuredApps
 * and primaryApp read the largest-first entries that usageSummary produces.
 */
#include "sensing/SessionAppUsageTracker.h"

#include "engines/SmartWorkClassifier.h"

#include <algorithm>
#include <climits>
#include <cmath>

namespace {

const QString hostBrowserBundleID = QStringLiteral("com.google.Chrome");

// Both lookups use the normalized identifier; an app failing either test is never credited or
// featured.
bool isWorkCandidate(const QString& bundleID)
{
    const QString normalized = SmartWorkClassifier::normalizedBundleID(bundleID);
    return !SmartWorkClassifier::isNonWorkApp(normalized) && !SmartWorkClassifier::isUtilityApp(normalized);
}

// Only these three states accrue dwell; any other state ends the interval in progress.
bool isTracked(FocusSessionState state)
{
    return state == FocusSessionState::warmingUp || state == FocusSessionState::active
        || state == FocusSessionState::idle;
}

// Whole minutes of a non-negative number of seconds; the clamp keeps the conversion defined.
int wholeMinutes(double seconds)
{
    // For example, 359.9 s gives trunc(5.998) = 5, and a negative input clamps to 0.
    return int(std::clamp(std::trunc(seconds / 60), 0.0, double(INT_MAX)));
}

// At least 300 s and at least a tenth of the session. The tenth is tested as 10 x dwell >= session with a
// single rounding, so an app holding exactly a tenth is never left out by the rounding of 0.1.
bool holdsFeaturedShare(double dwellSeconds, double sessionDuration)
{
    // For example, in a 3000 s session, 300 s gives fma(300, 10, -3000) = 0 and qualifies, while
    // 299 s fails the first test.
    return dwellSeconds >= 300 && std::fma(dwellSeconds, 10, -sessionDuration) >= 0;
}

}

QString SessionAppUsageTracker::dwellKey(const QString& bundleID)
{
    return bundleID.startsWith(SmartWorkClassifier::webAppPrefix) ? hostBrowserBundleID : bundleID;
}

void SessionAppUsageTracker::tick(const ActivitySnapshot& snapshot, FocusSessionState sessionState, Date now)
{
    // The interval that began at the previous tick is credited before the new snapshot is
    // examined; an elapsed time of zero or less credits nothing.
    if (m_currentBundleID && m_lastTickAt) {
        const double elapsed = now - *m_lastTickAt;
        if (elapsed > 0)
            m_dwellByBundle[*m_currentBundleID] += elapsed;
    }

    const bool qualifies = isTracked(sessionState) && snapshot.foregroundBundleID && !snapshot.isScreenLocked
        && !snapshot.isSystemSleeping && isWorkCandidate(*snapshot.foregroundBundleID);
    // Clearing both fields ends the interval, so time until the next qualifying tick is never
    // credited to anyone.
    if (!qualifies) {
        m_currentBundleID.reset();
        m_lastTickAt.reset();
        return;
    }

    const QString key = dwellKey(*snapshot.foregroundBundleID);
    // A reported name overwrites the cached one; the placeholder is stored only when no name
    // exists yet, so it never replaces a real name.
    if (snapshot.foregroundAppName)
        m_nameByBundle.insert(key, *snapshot.foregroundAppName);
    else if (!m_nameByBundle.contains(key))
        m_nameByBundle.insert(key, unknownName.toString());
    m_currentBundleID = key;
    m_lastTickAt = now;
}

void SessionAppUsageTracker::reset()
{
    m_dwellByBundle.clear();
    m_nameByBundle.clear();
    m_currentBundleID.reset();
    m_lastTickAt.reset();
}

QString SessionAppUsageTracker::displayName(const QString& bundleID) const
{
    const auto it = m_nameByBundle.constFind(bundleID);
    return it == m_nameByBundle.constEnd() ? unknownName.toString() : *it;
}

AppUsageSummary SessionAppUsageTracker::usageSummary(
    const ActivitySnapshot& snapshot, Date now, double sessionDuration) const
{
    // Works on a copy so the in-progress interval can be added without changing the tracker.
    QHash<QString, double> dwell = m_dwellByBundle;
    if (m_currentBundleID && m_lastTickAt)
        dwell[*m_currentBundleID] += now - *m_lastTickAt;

    AppUsageSummary summary;
    summary.entries.reserve(std::size_t(dwell.size()));
    for (auto it = dwell.constBegin(); it != dwell.constEnd(); ++it)
        summary.entries.push_back(AppUsageEntry { it.key(), displayName(it.key()), it.value() });
    // std::sort is not stable and QHash order is arbitrary, so entries with equal dwell come out
    // in no fixed order.
    std::sort(summary.entries.begin(), summary.entries.end(),
        [](const AppUsageEntry& a, const AppUsageEntry& b) { return a.dwellSeconds > b.dwellSeconds; });
    summary.minutesSinceLastActivity = wholeMinutes(now - snapshot.lastActivityAt);
    summary.sessionDuration = sessionDuration;
    return summary;
}

std::vector<PromptAppUsage> SessionAppUsageTracker::featuredApps(
    int limit, const std::vector<AppUsageEntry>& entries, double sessionDuration)
{
    std::vector<PromptAppUsage> featured;
    for (const AppUsageEntry& entry : entries) {
        // The limit is checked before each entry, so a limit of 0 or less returns nothing.
        if (std::ssize(featured) >= limit)
            break;
        if (!isWorkCandidate(entry.bundleIdentifier) || !holdsFeaturedShare(entry.dwellSeconds, sessionDuration))
            continue;
        featured.push_back(
            PromptAppUsage { entry.bundleIdentifier, entry.name, std::max(wholeMinutes(entry.dwellSeconds), 1) });
    }
    return featured;
}

// Relies on the caller's order, such as usageSummary's largest-first list, to make the first work
// entry the primary one.
std::optional<AppUsageEntry> SessionAppUsageTracker::primaryApp(const std::vector<AppUsageEntry>& entries, double)
{
    for (const AppUsageEntry& entry : entries) {
        if (isWorkCandidate(entry.bundleIdentifier))
            return entry;
    }
    if (entries.empty())
        return std::nullopt;
    return entries.front();
}
