#pragma once

#include "menubar/ContextMenuModel.h"

#include <QPointer>
#include <functional>
#include <optional>

class AppState;
class ApplicationActivating;
class Clock;
class MenuBarController;

// Carries out what a tray-menu item stands for: the break, pause and setting commands on AppState,
// the settings in the popover, and the windows that live outside the menu bar. GUI thread only.
class ContextMenuActions {
public:
    // The windows the menu opens that belong to other parts of the program, and the way out.
    struct Windows {
        std::function<void()> showAbout;
        std::function<void()> showFeedback;
        std::function<void(AppState&)> showWelcomeTour;
        std::function<void()> quit;
    };

    ContextMenuActions(AppState& appState, MenuBarController& menuBar, ApplicationActivating& application,
        const Clock& clock, Windows windows);

    // A start command without a break type does nothing; commands that need AppState do nothing once it
    // is gone.
    void perform(ContextMenuCommand command, std::optional<RecoveryType> recoveryType = std::nullopt);

    static constexpr double pause30MinutesSeconds = 1800;
    static constexpr double pause1HourSeconds = 3600;
    static constexpr double pause2HoursSeconds = 7200;

private:
    void openSettings();

    QPointer<AppState> m_appState;
    MenuBarController& m_menuBar;
    ApplicationActivating& m_application;
    const Clock& m_clock;
    Windows m_windows;
};
