#include "onboarding/PermissionRows.h"

#include "model/L10n.h"

namespace {

PermissionRow windowTrackingRow(bool granted)
{
    PermissionRow row;
    row.kind = PermissionRow::Kind::windowTracking;
    row.symbol = QStringLiteral("hand.raised");
    row.title = QStringLiteral("Window tracking");
    row.granted = granted;
    if (granted) {
        row.detail = QStringLiteral("Sorvane can tell which app is in front while you work.");
        row.stateLabel = QStringLiteral("Granted");
    } else {
        row.detail = QStringLiteral("Needs an X11 session whose window manager reports the active window. "
                                    "Wayland sessions don't offer it.");
        row.action = PermissionRow::Action::checkAgain;
        row.actionTitle = QStringLiteral("Check again");
    }
    return row;
}

PermissionRow activitySensingRow(bool granted)
{
    PermissionRow row;
    row.kind = PermissionRow::Kind::activitySensing;
    row.symbol = QStringLiteral("keyboard");
    row.title = QStringLiteral("Activity sensing");
    row.granted = granted;
    if (granted) {
        row.detail = QStringLiteral("Counts typing and mouse activity to gauge load. Never records what you type.");
        row.stateLabel = QStringLiteral("Granted");
    } else {
        row.detail = QStringLiteral("Needs the X server's XInput2 extension (2.1 or later). On Wayland, Sorvane "
                                    "counts activity in its own windows only.");
        row.action = PermissionRow::Action::checkAgain;
        row.actionTitle = QStringLiteral("Check again");
    }
    return row;
}

PermissionRow notificationsRow(NotificationPermissionState state)
{
    PermissionRow row;
    row.kind = PermissionRow::Kind::notifications;
    row.symbol = QStringLiteral("bell.badge");
    row.title = QStringLiteral("Notifications");
    switch (state) {
    case NotificationPermissionState::authorized:
        row.granted = true;
        row.detail = QStringLiteral("Recovery nudges can reach you when it's time to rest.");
        row.stateLabel = QStringLiteral("Allowed");
        break;
    case NotificationPermissionState::notDetermined:
        row.detail = QStringLiteral("So a gentle nudge can reach you when it's time to rest.");
        row.action = PermissionRow::Action::allow;
        row.actionTitle = QStringLiteral("Allow");
        break;
    case NotificationPermissionState::denied:
        row.detail = QStringLiteral("No notification service is running. Turn notifications on in your desktop's "
                                    "settings to get recovery nudges.");
        row.action = PermissionRow::Action::showHelp;
        row.actionTitle = QStringLiteral("Show help");
        break;
    }
    return row;
}

PermissionRow launchAtLoginRow(bool enabled)
{
    PermissionRow row;
    row.kind = PermissionRow::Kind::launchAtLogin;
    row.symbol = QStringLiteral("power.circle");
    row.title = QStringLiteral("Launch at login");
    row.detail = QStringLiteral("Start automatically so the rhythm stays consistent.");
    row.granted = enabled;
    row.action = PermissionRow::Action::toggle;
    return row;
}

}

QList<PermissionRow> PermissionRows::rows(const PermissionFacts& facts)
{
    return { windowTrackingRow(facts.windowTracking), activitySensingRow(facts.activitySensing),
        notificationsRow(facts.notifications), launchAtLoginRow(facts.launchAtLogin) };
}

QString PermissionRows::appCopyHint(const QString& applicationPath)
{
    return QStringLiteral("Using this copy:\n") + applicationPath
        + QStringLiteral("\n\nWindow tracking comes from your session, not from a switch: if it stays off, log in to "
                         "an X11 session or use a window manager that reports the active window.");
}

QString PermissionRows::activitySensingHelp()
{
    return QStringLiteral("Activity sensing still off? Click Refresh status after logging in to an X11 session. "
                          "There is nothing to turn on: X11 sessions allow it.");
}

QString PermissionRows::restartHint()
{
    return L10n::literal("Activity sensing is available now \u2014 quit and reopen Sorvane to finish setup.");
}
