/*
 * Builds AppState for tests on a manual clock with fakes, and keeps raw pointers to the fakes it
 * hands over. The constructor creates each fake under a unique_ptr and records its address. make()
 * moves the owners into AppState, and the addresses stay valid because moving a unique_ptr does
 * not move the object. The use* methods swap in other services before make() and null the matching
 * pointer.
 */
#include "support/AppStateRig.h"

#include "app/InterruptService.h"

#include <QCoreApplication>

Date AppStateRig::at(int year, int month, int day, int hour, int minute, int second)
{
    ScopedTimeZone zone { timeZone };
    return ManualClock::localDate(year, month, day, hour, minute, second);
}

Date AppStateRig::defaultStart()
{
    return at(2026, 3, 9, 10, 0);
}

AppStateRig::AppStateRig(Date start)
    : clock(start)
    , m_timer(std::make_unique<FakeTickTimer>())
    , m_permissions(std::make_unique<FakePermissions>())
    , m_calendar(std::make_unique<FakeCalendar>())
    , m_weather(std::make_unique<FakeWeather>())
    , m_launchAtLogin(std::make_unique<FakeLaunchAtLogin>())
    , m_dock(std::make_unique<FakeDockVisibility>())
    , m_updater(std::make_unique<FakeUpdater>())
{
    timer = m_timer.get();
    auto fakeMonitor = std::make_unique<FakeActivitySampler>();
    monitor = fakeMonitor.get();
    permissions = m_permissions.get();
    // m_calendar is held as the interface so that useCalendarService can replace it; at this point
    // it is still a FakeCalendar.
    calendar = static_cast<FakeCalendar*>(m_calendar.get());
    weather = m_weather.get();
    launchAtLogin = static_cast<FakeLaunchAtLogin*>(m_launchAtLogin.get());
    dock = m_dock.get();
    updater = m_updater.get();

    monitor->current.lastActivityAt = clock.now();
    monitor->current.lastUserInputAt = clock.now();
    // While activityFollowsClock is set, each sample stamps both activity times with the current
    // clock, so a working user never looks idle as time advances.
    monitor->onSample = [this](ActivitySnapshot& snapshot) {
        if (activityFollowsClock) {
            snapshot.lastActivityAt = clock.now();
            snapshot.lastUserInputAt = clock.now();
        }
    };
    m_monitor = std::move(fakeMonitor);
}

AppStateRig::~AppStateRig()
{
    // AppState goes before the fakes and the store it refers to.
    state.reset();
}

void AppStateRig::useActivityMonitor(std::unique_ptr<ActivitySampling> activityMonitor)
{
    m_monitor = std::move(activityMonitor);
    monitor = nullptr;
}

void AppStateRig::useCalendarService(std::unique_ptr<CalendarContextProviding> service)
{
    m_calendar = std::move(service);
    calendar = nullptr;
}

void AppStateRig::useLaunchAtLogin(std::unique_ptr<LaunchAtLoginControlling> service)
{
    m_launchAtLogin = std::move(service);
    launchAtLogin = nullptr;
}

AppState& AppStateRig::make()
{
    // A second call returns the existing state; the owners were already moved, so later use* calls
    // no longer reach it.
    if (state)
        return *state;
    // AppState gets the presenter, sounds, deliverer and the other rig members by reference, so
    // they must outlive it; the destructor resets it before the members go.
    state = std::make_unique<AppState>(AppStateServices {
        .clock = clock,
        .tickTimer = std::move(m_timer),
        .activityMonitor = std::move(m_monitor),
        .interruptService = std::make_unique<InterruptService>(windowPresenter ? *windowPresenter : presenter, sounds,
            notificationDeliverer ? *notificationDeliverer : notifications, interruptDock),
        .permissionsManager = std::move(m_permissions),
        .calendarService = std::move(m_calendar),
        .weatherService = std::move(m_weather),
        .launchAtLoginService = std::move(m_launchAtLogin),
        .dockVisibilityService = std::move(m_dock),
        .updaterService = std::move(m_updater),
        .menuBar = menuBar,
        .application = application,
        .appCatalog = catalog,
        .soundPreview = sounds,
        .appCategories = categories,
    });
    return *state;
}

AppState& AppStateRig::start()
{
    // The store is opened after AppState is built and before start(), which takes the store's
    // context.
    make();
    store.open();
    state->start(store.context());
    return *state;
}

void AppStateRig::work(const QString& bundleID)
{
    ActivitySnapshot& s = monitor->current;
    s.foregroundBundleID = bundleID;
    s.foregroundAppName = QStringLiteral("Code");
    s.isUserActive = true;
    s.isPassivelyPresent = false;
    s.hasRecentInput = true;
    s.workAppForegroundDuration = 600;
    s.lastActivityAt = clock.now();
    s.lastUserInputAt = clock.now();
    activityFollowsClock = true;
}

void AppStateRig::leave()
{
    ActivitySnapshot& s = monitor->current;
    s.isUserActive = false;
    s.hasRecentInput = false;
    activityFollowsClock = false;
}

void AppStateRig::tick(double seconds)
{
    // The clock moves first so that the tick reads the later time; this needs make() to have run.
    clock.advance(seconds);
    state->tick();
}

void AppStateRig::fireTimer()
{
    timer->fire();
    QCoreApplication::sendPostedEvents();
}
