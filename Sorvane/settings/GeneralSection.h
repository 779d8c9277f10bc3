#pragma once

#include <QWidget>

class AppState;
class GlassToggle;
class WrappingText;

// The content of the "General" card: launch at login, with the reason when the desktop refused the
// change, and whether Sorvane shows in the taskbar.
class GeneralSection final : public QWidget {
    Q_OBJECT
public:
    explicit GeneralSection(AppState& appState, QWidget* parent = nullptr);

    GlassToggle* launchAtLoginSwitch() const { return m_launchSwitch; }
    GlassToggle* taskbarSwitch() const { return m_taskbarSwitch; }
    WrappingText* launchAtLoginError() const { return m_error; }

private:
    void refreshError();

    AppState& m_appState;
    GlassToggle* m_launchSwitch { nullptr };
    GlassToggle* m_taskbarSwitch { nullptr };
    WrappingText* m_error { nullptr };
    QWidget* m_errorFrame { nullptr };
};
