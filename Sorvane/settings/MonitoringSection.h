#pragma once

#include "settings/MonitoringStatus.h"

#include <QPointer>
#include <QWidget>

class AppState;
class InteractiveButton;
class PermissionsManager;
class QLabel;
class QPushButton;
class SettingsCard;
class SymbolView;
class WrappingText;

// "Monitoring": whether keyboard and mouse activity is being tracked and, when it is not, the one
// permission action that fits. Follows AppState's monitoring flag and the permissions manager live.
class MonitoringSection final : public QWidget {
    Q_OBJECT
public:
    // The manager may be null (nothing to ask then); it must outlive the section otherwise.
    MonitoringSection(AppState& appState, PermissionsManager* permissions, QWidget* parent = nullptr);

    const MonitoringStatus& status() const { return m_status; }
    bool showsTroubleshooting() const { return m_showTroubleshooting; }

    // The parts, for tests and the gallery.
    SettingsCard* card() const { return m_card; }
    InteractiveButton* permissionButton() const { return m_button; }
    QLabel* buttonLabel() const { return m_buttonLabel; }
    QPushButton* troubleshootingButton() const { return m_troubleshootingButton; }
    WrappingText* troubleshootingText() const { return m_troubleshootingText; }
    WrappingText* restartText() const { return m_restartText; }
    QLabel* titleLabel() const { return m_title; }
    QLabel* detailLabel() const { return m_detail; }
    SymbolView* symbol() const { return m_symbol; }

    // Reads the state again; runs on every change AppState or the manager publishes.
    void refresh();
    void toggleTroubleshooting();

private:
    void pressPermissionButton();

    AppState& m_appState;
    QPointer<PermissionsManager> m_permissions;
    MonitoringStatus m_status;
    bool m_showTroubleshooting { false };

    QWidget* m_statusRow { nullptr };
    SymbolView* m_symbol { nullptr };
    QLabel* m_title { nullptr };
    QLabel* m_detail { nullptr };
    SettingsCard* m_card { nullptr };
    WrappingText* m_restartText { nullptr };
    InteractiveButton* m_button { nullptr };
    QLabel* m_buttonLabel { nullptr };
    QPushButton* m_troubleshootingButton { nullptr };
    WrappingText* m_troubleshootingText { nullptr };
};
