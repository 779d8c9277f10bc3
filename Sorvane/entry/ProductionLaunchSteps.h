#pragma once

#include "entry/LaunchSteps.h"

#include <memory>

class ApplicationActivating;
class CrashReportingClient;
class DockVisibilityService;
class MenuBarController;
class ModelContainer;
class OnboardingTourWindowController;
class QMenu;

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

private:
    MenuBarController& m_menuBar;
    ModelContainer& m_modelContainer;
    DockVisibilityService& m_dockVisibility;
    ApplicationActivating& m_application;
    CrashReportingClient& m_crashReporter;
    OnboardingTourWindowController* m_tour { nullptr };
    // Until the full command menu exists the tray menu holds only its quit item.
    std::unique_ptr<QMenu> m_contextMenu;
};
