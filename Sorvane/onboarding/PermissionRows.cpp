/*
 * Turns a PermissionFacts snapshot into four rows, always in the order window tracking, activity
 * sensing, notifications, launch at login, and supplies three fixed help texts. Each row builder
 * starts from a default PermissionRow (not granted, no action, empty strings) and fills only what
 * its state needs. A granted row therefore carries a state label and no action, while a missing
 * one carries an action and its title but no state label.
 */
#include "onboarding/PermissionRows.h"

#include "model/L10n.h"

namespace {

PermissionRow windowTrackingRow(bool granted)
{
    PermissionRow row;
    row.kind = PermissionRow::Kind::windowTracking;
    row.symbol = QStringLiteral("hand.raised");
    row.title = L10n::text("onboarding.permissions.title.1", "Window tracking");
    row.granted = granted;
    // Granted: a state label stands in place of the action, which stays none.
    if (granted) {
        row.detail
            = L10n::text("onboarding.permissions.detail.1", "Sorvane can tell which app is in front while you work.");
        row.stateLabel = L10n::text("onboarding.permissions.stateLabel.1", "Granted");
    } else {
        row.detail = L10n::text("onboarding.permissions.detail.2",
            "Needs an X11 session whose window manager reports the active window. "
            "Wayland sessions don't offer it.");
        // Missing: the row offers Check again and leaves stateLabel empty.
        row.action = PermissionRow::Action::checkAgain;
        row.actionTitle = L10n::text("onboarding.permissions.actionTitle.1", "Check again");
    }
    return row;
}

PermissionRow activitySensingRow(bool granted)
{
    PermissionRow row;
    row.kind = PermissionRow::Kind::activitySensing;
    row.symbol = QStringLiteral("keyboard");
    row.title = L10n::text("onboarding.permissions.title.2", "Activity sensing");
    row.granted = granted;
    if (granted) {
        row.detail = L10n::text("onboarding.permissions.detail.3",
            "Counts typing and mouse activity to gauge load. Never records what you type.");
        row.stateLabel = L10n::text("onboarding.permissions.stateLabel.2", "Granted");
    } else {
        row.detail = L10n::text("onboarding.permissions.detail.4",
            "Needs the X server's XInput2 extension (2.1 or later). On Wayland, Sorvane "
            "counts activity in its own windows only.");
        // Follows the same pattern as window tracking: Check again when missing, a Granted label
        // otherwise.
        row.action = PermissionRow::Action::checkAgain;
        row.actionTitle = L10n::text("onboarding.permissions.actionTitle.2", "Check again");
    }
    return row;
}

PermissionRow notificationsRow(NotificationPermissionState state)
{
    PermissionRow row;
    row.kind = PermissionRow::Kind::notifications;
    row.symbol = QStringLiteral("bell.badge");
    row.title = L10n::text("onboarding.permissions.title.3", "Notifications");
    // Only authorized sets granted. notDetermined offers Allow and denied offers Show help, both
    // leaving granted false and no state label. A value outside these three keeps just the kind,
    // symbol and title.
    switch (state) {
    case NotificationPermissionState::authorized:
        row.granted = true;
        row.detail
            = L10n::text("onboarding.permissions.detail.5", "Recovery nudges can reach you when it's time to rest.");
        row.stateLabel = L10n::text("onboarding.permissions.stateLabel.3", "Allowed");
        break;
    case NotificationPermissionState::notDetermined:
        row.detail
            = L10n::text("onboarding.permissions.detail.6", "So a gentle nudge can reach you when it's time to rest.");
        row.action = PermissionRow::Action::allow;
        row.actionTitle = L10n::text("onboarding.permissions.actionTitle.3", "Allow");
        break;
    case NotificationPermissionState::denied:
        row.detail = L10n::text("onboarding.permissions.detail.7",
            "No notification service is running. Turn notifications on in your desktop's "
            "settings to get recovery nudges.");
        row.action = PermissionRow::Action::showHelp;
        row.actionTitle = L10n::text("onboarding.permissions.actionTitle.4", "Show help");
        break;
    }
    return row;
}

PermissionRow launchAtLoginRow(bool enabled)
{
    PermissionRow row;
    row.kind = PermissionRow::Kind::launchAtLogin;
    row.symbol = QStringLiteral("power.circle");
    row.title = L10n::text("onboarding.permissions.title.4", "Launch at login");
    row.detail = L10n::text("onboarding.permissions.detail.8", "Start automatically so the rhythm stays consistent.");
    row.granted = enabled;
    // Always a toggle whose position is granted, whatever the state; it gets neither an action
    // title nor a state label.
    row.action = PermissionRow::Action::toggle;
    return row;
}

}

QList<PermissionRow> PermissionRows::rows(const PermissionFacts& facts)
{
    // The braced list fixes the order in which the screens draw the rows.
    return { windowTrackingRow(facts.windowTracking), activitySensingRow(facts.activitySensing),
        notificationsRow(facts.notifications), launchAtLoginRow(facts.launchAtLogin) };
}

QString PermissionRows::appCopyHint(const QString& applicationPath)
{
    // %1 is replaced by the given path, which lands on its own line between the
    // blank-line-separated parts.
    return L10n::text("onboarding.permissions.copy_hint",
        "Using this copy:\n%1\n\nWindow tracking comes from your session, not from a switch: if it stays off, log "
        "in to an X11 session or use a window manager that reports the active window.")
        .arg(applicationPath);
}

QString PermissionRows::activitySensingHelp()
{
    return L10n::text("onboarding.permissions.activitySensingHelp",
        "Activity sensing still off? Click Refresh status after logging in to an X11 session. "
        "There is nothing to turn on: X11 sessions allow it.");
}

QString PermissionRows::restartHint()
{
    // Unlike the other texts here, this one goes through L10n::literal and has no key.
    return L10n::literal("Activity sensing is available now \u2014 quit and reopen Sorvane to finish setup.");
}
