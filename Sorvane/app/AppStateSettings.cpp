/*
 * Applies the user's setting changes to the published properties and persists them, or hands them
 * to the service behind them. Launch at login and the installed-or-not partition of monitored apps
 * finish asynchronously. Their callbacks hold a QPointer and come back through a queued
 * invocation, so they do nothing once AppState is gone. The partition scan walks a sorted copy of
 * the list one application at a time and publishes only after the last lookup is in.
 */
#include "app/AppState.h"

#include "app/MonitoredAppList.h"
#include "model/UserDefaults.h"
#include "persistence/StoredSettings.h"
#include "services/AlertSoundPreviewing.h"
#include "services/ApplicationActivating.h"
#include "services/DockVisibilityProviding.h"
#include "services/InstalledAppChecking.h"
#include "services/LaunchAtLoginControlling.h"

#include <QPointer>
#include <QTimer>
#include <algorithm>
#include <memory>

namespace {

// The login item is an autostart entry of the desktop session, not a system setting.
const QString launchEnableFailed
    = QStringLiteral("Sorvane couldn't turn this on \u2014 check that your autostart folder can be written.");
const QString launchDisableFailed
    = QStringLiteral("Sorvane couldn't turn this off \u2014 remove it from your desktop's startup applications.");

}

void AppState::selectSensitivityPreset(SensitivityPreset preset)
{
    if (preset == m_sensitivityPreset)
        return;
    assign(m_sensitivityPreset, preset, &AppState::sensitivityPresetChanged);
    if (m_modelContext) {
        // The settings row is marked manual only when the fetch worked and a row exists. The
        // calibration adjustment and personalization are cleared either way.
        auto fetched = fetchSettingsRow();
        if (fetched && *fetched)
            m_calibrationService.markSensitivityManual(**fetched, *m_modelContext);
    }
    m_calibrationAdjustment = CalibrationAdjustment::zero();
    assign(m_isRhythmPersonalized, false, &AppState::isRhythmPersonalizedChanged);
    saveSettings();
    evaluate();
}

void AppState::setCriticalAlertVolume(double volume)
{
    // Out-of-range values are pinned to the nearest limit before they are published.
    volume = std::clamp(volume, minimumAlertVolume, maximumAlertVolume);
    assign(m_criticalAlertVolume, volume, &AppState::criticalAlertVolumeChanged);
    // A slider that moves continuously saves once, a quarter second after it comes to rest.
    m_volumeSaveTimer.start();
}

void AppState::setCriticalAlertSound(CriticalAlertSound sound)
{
    if (sound == m_criticalAlertSound)
        return;
    assign(m_criticalAlertSound, sound, &AppState::criticalAlertSoundChanged);
    saveSettings();
    // The preview plays the new sound at the current volume, after the choice has been saved.
    m_soundPreview.preview(sound, m_criticalAlertVolume);
}

void AppState::setLaunchAtLogin(bool enabled)
{
    if (enabled == m_isLaunchAtLoginEnabled)
        return;
    // The toggle is published before the service answers and any earlier error is cleared;
    // applyLaunchAtLoginResult corrects both if the change fails.
    assign(m_isLaunchAtLoginEnabled, enabled, &AppState::isLaunchAtLoginEnabledChanged);
    assign(m_launchAtLoginErrorMessage, std::optional<QString>(), &AppState::launchAtLoginErrorMessageChanged);
    QPointer<AppState> guard(this);
    m_launchAtLoginService->setEnabled(enabled, [guard, enabled](bool succeeded) {
        if (!guard)
            return;
        // The result is handled on AppState's own event loop, on a later turn, whatever context
        // the service called back from.
        QMetaObject::invokeMethod(
            guard.data(),
            [guard, enabled, succeeded] {
                if (guard)
                    guard->applyLaunchAtLoginResult(succeeded, enabled);
            },
            Qt::QueuedConnection);
    });
}

void AppState::applyLaunchAtLoginResult(bool succeeded, bool requested)
{
    if (succeeded)
        return;
    // On failure the published value is read back from the service rather than simply flipped, and
    // the message follows the direction the user asked for.
    assign(m_isLaunchAtLoginEnabled, m_launchAtLoginService->isEnabled(), &AppState::isLaunchAtLoginEnabledChanged);
    assign(m_launchAtLoginErrorMessage, std::optional(requested ? launchEnableFailed : launchDisableFailed),
        &AppState::launchAtLoginErrorMessageChanged);
}

void AppState::setShowInDock(bool show)
{
    if (show == m_isShowInDockEnabled)
        return;
    assign(m_isShowInDockEnabled, show, &AppState::isShowInDockEnabledChanged);
    // The preference is stored under the key the Dock visibility service reads, and the activation
    // policy follows at once.
    UserDefaults::standard().setBool(DockVisibilityProviding::defaultsKey, show);
    m_application.setActivationPolicy(show ? ActivationPolicy::regular : ActivationPolicy::accessory);
}

void AppState::setPopoverPanelVisible(bool visible)
{
    // Returns only when both the panel flag and the mounted flag already match.
    if (m_isPopoverPanelVisible == visible && m_isPopoverContentMounted == visible)
        return;
    assign(m_isPopoverPanelVisible, visible, &AppState::isPopoverPanelVisibleChanged);
    assign(m_isPopoverContentMounted, visible, &AppState::isPopoverContentMountedChanged);
    // Closing the panel with the Dock option off puts the policy back to what the Dock service
    // prefers.
    if (!visible && !m_isShowInDockEnabled) {
        m_application.setActivationPolicy(
            m_dockVisibilityService->shouldShowInDock() ? ActivationPolicy::regular : ActivationPolicy::accessory);
    }
}

// ---------------------------------------------------------------------------------------------------
// Monitored apps

void AppState::toggleMonitoredApp(const QString& bundleIdentifier)
{
    // The edit goes to a copy; the list is published and saved only if the toggle reports a
    // change.
    QList<MonitoredApp> apps = m_monitoredApps;
    if (!MonitoredAppList::toggle(apps, bundleIdentifier))
        return;
    assign(m_monitoredApps, std::move(apps), &AppState::monitoredAppsChanged);
    saveSettings();
}

void AppState::updateMonitoredApp(const MonitoredApp& app)
{
    QList<MonitoredApp> apps = m_monitoredApps;
    if (!MonitoredAppList::add(apps, app))
        return;
    assign(m_monitoredApps, std::move(apps), &AppState::monitoredAppsChanged);
    saveSettings();
    // Only the updated application's install status is fetched again before the partition is
    // refreshed.
    prefetchAndRefreshPartition({ app.bundleIdentifier });
}

void AppState::mergeMissingDefaultApps()
{
    QList<MonitoredApp> apps = m_monitoredApps;
    if (!MonitoredAppList::mergeMissingDefaults(apps, MonitoredApp::defaultApps()))
        return;
    assign(m_monitoredApps, std::move(apps), &AppState::monitoredAppsChanged);
    saveSettings();
}

void AppState::startMonitoredAppsScan()
{
    // Every monitored application, enabled or not, is looked up.
    QStringList ids;
    for (const MonitoredApp& app : m_monitoredApps)
        ids.append(app.bundleIdentifier);
    prefetchAndRefreshPartition(ids);
}

void AppState::prefetchAndRefreshPartition(const QStringList& bundleIdentifiers)
{
    QPointer<AppState> guard(this);
    // The refresh waits until the catalog has prefetched the install status of the given
    // identifiers.
    m_appCatalog.prefetchInstalledStatus(bundleIdentifiers, [guard] {
        if (guard)
            guard->refreshMonitoredAppsPartition();
    });
}

// A scan owned jointly by its pending callbacks; next indexes the next application to look up, and
// the partition fills as answers arrive.
struct AppState::PartitionScan {
    QList<MonitoredApp> apps; // sorted by name, copied when the scan began
    qsizetype next { 0 };
    MonitoredAppsPartition partition;
};

void AppState::refreshMonitoredAppsPartition()
{
    // A list whose key matches the last scan started is not scanned again.
    const QString key = MonitoredAppList::scanKey(m_monitoredApps);
    if (key == m_monitoredAppsPartitionCacheKey)
        return;
    // Taken before the first lookup, so that a second call for the same list while this scan runs
    // starts none.
    m_monitoredAppsPartitionCacheKey = key;
    auto scan = std::make_shared<PartitionScan>();
    scan->apps = MonitoredAppList::sortedByName(m_monitoredApps);
    continuePartitionScan(scan);
}

void AppState::continuePartitionScan(const std::shared_ptr<PartitionScan>& scan)
{
    // An empty list ends here at once and publishes an empty partition.
    if (scan->next == scan->apps.size()) {
        assign(m_monitoredAppsPartition, std::optional(scan->partition), &AppState::monitoredAppsPartitionChanged);
        return;
    }
    const MonitoredApp app = scan->apps.at(scan->next++);
    QPointer<AppState> guard(this);
    m_appCatalog.isInstalled(app.bundleIdentifier, [guard, scan, app](bool installed) {
        if (!guard)
            return;
        (installed ? scan->partition.installed : scan->partition.other).append(app);
        // One application per turn of the event loop: a long list never holds up the ticks.
        QMetaObject::invokeMethod(
            guard.data(),
            [guard, scan] {
                if (guard)
                    guard->continuePartitionScan(scan);
            },
            Qt::QueuedConnection);
    });
}

QSet<QString> AppState::enabledMonitoredBundleIDs() const
{
    return MonitoredAppList::enabledBundleIDs(m_monitoredApps);
}

QSet<QString> AppState::disabledMonitoredBundleIDs() const
{
    return MonitoredAppList::disabledBundleIDs(m_monitoredApps);
}
