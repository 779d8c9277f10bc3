#pragma once

#include "app/AppState.h"
#include "support/FakeAppCategorySource.h"
#include "support/FakeAppServices.h"
#include "support/ManualClock.h"
#include "support/StoreFixtures.h"
#include "support/TestEnvironment.h"

#include <memory>

// AppState on a manual clock, a temporary store and folders, with a fake for every seam. The rig keeps
// pointers to the fakes AppState owns.
struct AppStateRig {
    static constexpr const char* timeZone = "Europe/Berlin";
    // A wall-clock time in the rig's time zone.
    static Date at(int year, int month, int day, int hour, int minute = 0, int second = 0);
    // 10:00 on a Monday.
    static Date defaultStart();

    explicit AppStateRig(Date start = defaultStart());
    ~AppStateRig();

    TempXdgDirs dirs;
    ScopedTimeZone zone { timeZone };
    ManualClock clock;
    TestStore store;

    FakeInterruptWindowPresenter presenter;
    // A real prompt window controller in place of `presenter`, when set before make().
    InterruptWindowPresenting* windowPresenter { nullptr };
    FakeSoundPlayer sounds;
    FakeNotificationDeliverer notifications;
    // A real notification service in place of `notifications`, when set before make().
    NotificationDelivering* notificationDeliverer { nullptr };
    FakeDockVisibility interruptDock;
    FakeMenuBar menuBar;
    FakeApplication application;
    FakeAppCatalog catalog;
    FakeAppCategorySource categories;

    FakeTickTimer* timer { nullptr };
    FakeActivitySampler* monitor { nullptr };
    FakePermissions* permissions { nullptr };
    FakeCalendar* calendar { nullptr };
    FakeWeather* weather { nullptr };
    FakeLaunchAtLogin* launchAtLogin { nullptr };
    FakeDockVisibility* dock { nullptr };
    FakeUpdater* updater { nullptr };

    std::unique_ptr<AppState> state;

    // Replaces the fake activity monitor (and `monitor` becomes null); before make().
    void useActivityMonitor(std::unique_ptr<ActivitySampling> activityMonitor);

    // Replaces the fake login item (and `launchAtLogin` becomes null); before make().
    void useLaunchAtLogin(std::unique_ptr<LaunchAtLoginControlling> service);

    // Replaces the fake calendar (and `calendar` becomes null); before make().
    void useCalendarService(std::unique_ptr<CalendarContextProviding> service);

    // Builds AppState; the fakes above can be set up before.
    AppState& make();
    // Builds it when needed, opens the store and starts it.
    AppState& start();

    // The user works in a known work application: active, with recent input, the work stretch long
    // enough to start a session at once. The last activity follows the clock from now on.
    void work(const QString& bundleID = QStringLiteral("com.microsoft.VSCode"));
    // The user stops: no input, not active; the last activity stays where it is.
    void leave();
    // Moves the clock and runs one tick.
    void tick(double seconds = 1);
    // Fires the timer and runs the tick it queued.
    void fireTimer();

    bool activityFollowsClock { false };

private:
    std::unique_ptr<FakeTickTimer> m_timer;
    std::unique_ptr<ActivitySampling> m_monitor;
    std::unique_ptr<FakePermissions> m_permissions;
    std::unique_ptr<CalendarContextProviding> m_calendar;
    std::unique_ptr<FakeWeather> m_weather;
    std::unique_ptr<LaunchAtLoginControlling> m_launchAtLogin;
    std::unique_ptr<FakeDockVisibility> m_dock;
    std::unique_ptr<FakeUpdater> m_updater;
};
