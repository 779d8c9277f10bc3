/*
 * Turns the monitoring state into what the Monitoring section shows. The four-argument make
 * decides everything from plain facts. The PermissionsManager overload only gathers those facts
 * from the manager and forwards them. The active branch returns early with fixed texts and keeps
 * every flag at its default, so no card, button or restart text shows. The text helpers stand
 * apart from any status value, and the view pairs buttonTitle with the Button that make chose.
 */
#include "settings/MonitoringStatus.h"

#include "model/L10n.h"
#include "services/PermissionsManager.h"

MonitoringStatus MonitoringStatus::make(
    bool active, bool needsRestart, const QString& statusTitle, const QString& statusDetail)
{
    MonitoringStatus status;
    status.active = active;
    if (active) {
        // Whatever the permissions say: monitoring runs, so there is nothing to fix.
        status.symbol = QStringLiteral("waveform.circle.fill");
        status.title = QStringLiteral("Monitoring active");
        status.detail = QStringLiteral("Keyboard & mouse activity is being tracked.");
        return status;
    }
    status.symbol = QStringLiteral("hand.raised.fill");
    status.title = statusTitle;
    status.detail = statusDetail;
    status.showsCard = true;
    status.showsRestartText = needsRestart;
    // Restart and troubleshooting exclude each other. With needsRestart true the card shows the
    // restart text and a restart button, with no troubleshooting. With it false the card shows
    // Check again and offers troubleshooting.
    status.button = needsRestart ? Button::restart : Button::checkAgain;
    status.offersTroubleshooting = !needsRestart;
    return status;
}

MonitoringStatus MonitoringStatus::make(bool active, const PermissionsManager& permissions)
{
    return make(active, permissions.needsRestartForInputMonitoring(), permissions.statusTitle(),
        permissions.monitoringStatusDetail());
}

QString MonitoringStatus::restartText()
{
    return L10n::literal("Access granted — restart Sorvane to finish setup.");
}

QString MonitoringStatus::troubleshootingText(const PermissionsManager* permissions)
{
    // A null manager skips both checks and falls through to the session text. Accessibility is
    // checked first, so with both permissions missing only its help is returned.
    if (permissions && !permissions->isAccessibilityGranted())
        return PermissionsManager::helpText(PermissionPane::accessibility);
    if (permissions && !permissions->isInputMonitoringGranted())
        return PermissionsManager::helpText(PermissionPane::inputMonitoring);
    // X11 has no permission switch to reset: what can go wrong is the session itself.
    return L10n::literal(
        "Sorvane counts input in every application only in an X11 session. In a Wayland session, log out and "
        "choose an X11 (Xorg) session at the login screen. In an X11 session, make sure the X server offers "
        "XInput2 2.1 or later and that your window manager reports the active window, then restart Sorvane.");
}

QString MonitoringStatus::buttonTitle(Button button)
{
    switch (button) {
    case Button::checkAgain:
        return L10n::literal("Check again");
    case Button::restart:
        return L10n::literal("Restart Sorvane");
    case Button::none:
        break;
    }
    // Button::none, or any value outside the listed cases, yields an empty string.
    return {};
}
