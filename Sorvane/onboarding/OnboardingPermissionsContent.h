#pragma once

#include "design/GlassToggle.h"
#include "onboarding/PermissionRows.h"

#include <QWidget>
#include <array>

class AppState;
class InteractiveButton;
class NotificationService;
class PermissionBadge;
class PermissionsManager;
class QLabel;
class ReplacingSymbol;
class WrappingText;

// The tour's permissions page: its heading and one row per permission (window tracking, activity
// sensing, notifications, launch at login), each with its live state and the one action that fits,
// help boxes under the monitoring facts that are missing and a hint when a restart is needed. The
// rows follow the published state of the services, updated in place, and keep nothing of their own.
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
    // The row's action button while it shows one.
    InteractiveButton* actionButton(PermissionRow::Kind kind) const;
    GlassToggle* launchAtLoginToggle() const { return m_rows[std::size_t(PermissionRow::Kind::launchAtLogin)].toggle; }
    const ReplacingSymbol* badgeSymbol(PermissionRow::Kind kind) const;

    // Brings the rows up to date with the services; their changes call it.
    void refresh();

    // Asks for notifications: nothing when allowed, the help when refused, else asks and shows the
    // help when the answer is no.
    static void requestNotificationPermission(NotificationService& notifications);

private:
    // The pieces of one row that change with the state.
    struct RowParts {
        QWidget* view { nullptr };
        PermissionBadge* badge { nullptr };
        QLabel* title { nullptr };
        WrappingText* detail { nullptr };
        bool edgeLit { false };
        // A state label or an action button, for the three permissions.
        QWidget* stateBox { nullptr };
        QLabel* stateText { nullptr };
        InteractiveButton* action { nullptr };
        QLabel* actionText { nullptr };
        // The switch and why it could not be turned, for launch at login.
        GlassToggle* toggle { nullptr };
        WrappingText* error { nullptr };
    };

    QWidget* rowView(PermissionRow::Kind kind);
    QWidget* helpBox(const QString& text);
    void runAction(PermissionRow::Kind kind);

    AppState& m_appState;
    PermissionsManager& m_permissions;
    NotificationService& m_notifications;
    std::array<RowParts, 4> m_rows;
    QWidget* m_windowTrackingHelp { nullptr };
    QWidget* m_activitySensingHelp { nullptr };
    QWidget* m_restartHint { nullptr };
    QList<Child> m_children;
};
