#pragma once

class AppState;

// What the launch sequence drives outside itself, one call per step, so that its order can be
// followed without a desktop. The production implementation is ProductionLaunchSteps.
class LaunchSteps {
public:
    virtual ~LaunchSteps() = default;

    virtual void registerHandwritingFont() = 0;
    // Taskbar presence before any window shows; regular inside a preview host.
    virtual void applyTaskbarPolicyAtLaunch(bool previewHost) = 0;
    // The modal "Local Data Was Reset" alert; returns once the user has answered it.
    virtual void showCorruptStoreAlert() = 0;
    // The tray icon and its context menu.
    virtual void setUpMenuBar(AppState& appState) = 0;
    virtual void startCrashReporting() = 0;
    virtual void registerNotificationCategories() = 0;
    virtual void prewarmPanel() = 0;
    virtual bool shouldPresentTour() = 0;
    virtual void presentTour(AppState& appState) = 0;
    virtual bool isTourVisible() = 0;
    virtual void showPopover() = 0;
    virtual void activateApplication() = 0;
};
