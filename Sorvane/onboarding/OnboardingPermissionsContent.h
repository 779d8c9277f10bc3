#pragma once

#include "design/GlassToggle.h"
#include "onboarding/PermissionRows.h"

#include <QPointer>
#include <QWidget>

class AppState;
class InteractiveButton;
class NotificationService;
class PermissionsManager;
class QVBoxLayout;

// The tour's permissions page: its heading and one row per permission (window tracking, activity
// sensing, notifications, launch at login), each with its live state and the one action that fits,
// help boxes under the monitoring facts that are missing and a hint when a restart is needed. The
// rows follow the published state of the services and keep nothing of their own.
class OnboardingPermissionsContent final : public QWidget {
    Q_OBJECT
public:
    OnboardingPermissionsContent(AppState& appState, PermissionsManager& permissions,
        NotificationService& notifications, QWidget* parent = nullptr);

    // The state the rows are built from.
    PermissionFacts facts() const;

    // The rows block as shown: rows, help boxes and the restart hint, in order.
    enum class Child {
        windowTrackingRow,
        windowTrackingHelp,
        activitySensingRow,
        activitySensingHelp,
        restartHint,
        notificationsRow,
        launchAtLoginRow
    };
    const QList<Child>& children() const { return m_children; }
    InteractiveButton* actionButton(PermissionRow::Kind kind) const;
    GlassToggle* launchAtLoginToggle() const { return m_toggle; }

    // Rebuilds the rows from the current state; changes of the services queue it.
    void rebuild();

    // Asks for notifications: nothing when allowed, the help when refused, else asks and shows the
    // help when the answer is no.
    static void requestNotificationPermission(NotificationService& notifications);

private:
    void scheduleRebuild();
    QWidget* rowView(const PermissionRow& row);
    QWidget* helpBox(const QString& text);
    void runAction(PermissionRow::Kind kind);

    AppState& m_appState;
    PermissionsManager& m_permissions;
    NotificationService& m_notifications;
    QVBoxLayout* m_rowsLayout { nullptr };
    QPointer<QWidget> m_rows;
    QList<Child> m_children;
    QMap<PermissionRow::Kind, InteractiveButton*> m_actions;
    QPointer<GlassToggle> m_toggle;
    bool m_rebuildQueued { false };
};
