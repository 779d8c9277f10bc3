#pragma once

#include "services/NotificationPermissionState.h"

#include <QList>
#include <QString>

// What the permission screens show for one state of the session: the two monitoring facts of an X11
// session (window tracking through the window manager's active window, activity sensing through
// XInput2 raw events), notifications and launch at login. Pure, so every screen words them alike.
struct PermissionFacts {
    bool windowTracking { false }; // the window manager reports _NET_ACTIVE_WINDOW
    bool activitySensing { false }; // XInput2 2.1 raw events
    bool needsRestart { false }; // sensing became possible only after this process started
    NotificationPermissionState notifications { NotificationPermissionState::notDetermined };
    bool launchAtLogin { false };
};

struct PermissionRow {
    enum class Kind { windowTracking, activitySensing, notifications, launchAtLogin };
    enum class Action {
        none, // a state label stands in its place
        checkAgain, // asks the permissions manager again
        allow, // asks the notification service
        showHelp, // explains what the desktop must offer
        toggle, // the launch-at-login switch
    };

    Kind kind { Kind::windowTracking };
    QString symbol;
    QString title;
    QString detail;
    bool granted { false };
    Action action { Action::none };
    QString actionTitle; // empty for none and toggle
    QString stateLabel; // "Granted" or "Allowed" while granted
};

// A help box below a row that is missing something.
struct PermissionHelp {
    enum class Kind { windowTracking, activitySensing };
    Kind kind { Kind::windowTracking };
    QString text;
};

namespace PermissionRows {

QList<PermissionRow> rows(const PermissionFacts& facts);
// "Using this copy:", the program's path and what to do when window tracking stays off.
QString appCopyHint(const QString& applicationPath);
QString activitySensingHelp();
QString restartHint();

}
