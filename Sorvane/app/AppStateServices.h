#pragma once

#include <memory>

class ActivitySampling;
class AlertSoundPreviewing;
class AppCategorySource;
class ApplicationActivating;
class CalendarContextProviding;
class Clock;
class DockVisibilityProviding;
class InstalledAppChecking;
class InterruptService;
class LaunchAtLoginControlling;
class MenuBarControlling;
class PermissionsManaging;
class TickTimer;
class UpdateChecking;
class WeatherContextProviding;

// Everything AppState needs from outside the core, handed over once at construction. AppState owns the
// services passed by unique_ptr; the others are process-wide and must outlive it.
struct AppStateServices {
    const Clock& clock;
    std::unique_ptr<TickTimer> tickTimer;
    std::unique_ptr<ActivitySampling> activityMonitor;
    // The prompt window, alert sound, system notifications and Dock preference of a prompt.
    std::unique_ptr<InterruptService> interruptService;
    std::unique_ptr<PermissionsManaging> permissionsManager;
    std::unique_ptr<CalendarContextProviding> calendarService;
    std::unique_ptr<WeatherContextProviding> weatherService;
    std::unique_ptr<LaunchAtLoginControlling> launchAtLoginService;
    std::unique_ptr<DockVisibilityProviding> dockVisibilityService;
    std::unique_ptr<UpdateChecking> updaterService;
    MenuBarControlling& menuBar;
    ApplicationActivating& application;
    InstalledAppChecking& appCatalog;
    AlertSoundPreviewing& soundPreview;
    // Desktop-entry categories for the work classifier; none knows no application.
    const AppCategorySource& appCategories;
};
