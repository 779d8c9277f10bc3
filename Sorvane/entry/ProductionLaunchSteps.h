#pragma once

#include "entry/LaunchSteps.h"

#include <functional>
#include <memory>

class ApplicationActivating;
class ContextMenuActions;
class CrashReportingClient;
class DockVisibilityService;
class MenuBarController;
class MenuBarContextMenu;
class ModelContainer;
class OnboardingTourWindowController;

// The launch steps over the real tray icon, taskbar policy, crash reporter and dialogs. Steps whose
// window is not built yet (notification categories) do nothing.
class ProductionLaunchSteps final : public LaunchSteps {
public:
    ProductionLaunchSteps(MenuBarController& menuBar, ModelContainer& modelContainer,
        DockVisibilityService& dockVisibility, ApplicationActivating& application, CrashReportingClient& crashReporter);
    ~ProductionLaunchSteps() override;

    // The welcome tour the tour steps show; none leaves them without effect.
    void setTour(OnboardingTourWindowController* tour) { m_tour = tour; }

    void registerHandwritingFont() override;
    void applyTaskbarPolicyAtLaunch(bool previewHost) override;
    void showCorruptStoreAlert() override;
    void setUpMenuBar(AppState& appState) override;
    void startCrashReporting() override;
    void registerNotificationCategories() override;
    void prewarmPanel() override;
    bool shouldPresentTour() override;
    void presentTour(AppState& appState) override;
    bool isTourVisible() override;
    void showPopover() override;
    void activateApplication() override;

    // The About and feedback windows the tray menu opens; set before setUpMenuBar().
    void setMenuWindows(std::function<void()> showAbout, std::function<void()> showFeedback);

private:
    MenuBarController& m_menuBar;
    ModelContainer& m_modelContainer;
    DockVisibilityService& m_dockVisibility;
    ApplicationActivating& m_application;
    CrashReportingClient& m_crashReporter;
    OnboardingTourWindowController* m_tour { nullptr };
    std::function<void()> m_showAbout;
    std::function<void()> m_showFeedback;
    std::unique_ptr<ContextMenuActions> m_contextMenuActions;
    std::unique_ptr<MenuBarContextMenu> m_contextMenu;
};
