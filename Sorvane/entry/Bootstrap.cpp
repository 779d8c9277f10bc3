/*
 * Opens the production store and builds every concrete service of one run, then starts AppState.
 * makeProduction returns the store's FatalStop without building anything when the store cannot be
 * opened. Otherwise the ProductionServices constructor wires the platform adapters into
 * controllers and AppState, and makeProduction starts AppState on the store's main context. Store
 * maintenance is then queued on the global thread pool. Services that AppState will own are built
 * as locals first, so that raw pointers to them can be kept before ownership moves.
 */
#include "entry/Bootstrap.h"

#include "app/ActivityMonitorSampler.h"
#include "app/InterruptService.h"
#include "entry/ProductionServices.h"
#include "model/Clock.h"
#include "model/UserDefaults.h"
#include "persistence/FileOperations.h"
#include "persistence/ModelContainer.h"
#include "persistence/PersistenceStoreLocator.h"
#include "platform/AppAliases.h"
#include "platform/X11ModalWindowSystem.h"
#include "recovery/GenericModalWindowSystem.h"
#include "sensing/ActivityMonitor.h"
#include "sensing/MonotonicClock.h"
#include "services/AppWeatherService.h"
#include "services/CalendarService.h"
#include "services/LaunchAtLoginService.h"
#include "services/PendingCrashReports.h"
#include "services/PermissionsManager.h"
#include "services/PreviewHost.h"
#include "services/QtDelayScheduler.h"
#include "services/QtTickTimer.h"
#include "services/UpdaterService.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QThread>
#include <QThreadPool>

// The initializer list reads earlier members: dockVisibility uses application, runningApplications
// uses sensing, and crashReporter uses crashUploader. This works only while those members stay
// declared earlier in ProductionServices.
ProductionServices::ProductionServices(StoreOpening::OpenedStore opened, UserDefaults& defaults)
    : store(std::move(opened))
    , dockVisibility(defaults, application)
    , sensing(SensingPlatform::create())
    , appCatalog(DesktopAppCatalog::create(AppAliases::builtIn()))
    , runningApplications(X11RunningApplications::create(sensing->resolver()))
    , autostart(QCoreApplication::applicationFilePath())
    , crashReporter(crashUploader, PendingCrashReports::folder())
{
    // The same shared clock feeds the monitor, the updater, AppState, the calendar and the weather
    // service, so they all read one time source.
    const Clock& clock = SystemClock::shared();
    // Built here but moved into the ActivityMonitorSampler inside AppStateServices below, so after
    // construction AppState owns it.
    auto monitor = std::make_unique<ActivityMonitor>(
        sensing->backend(), sensing->input(), sensing->categories(), clock, MonotonicClock::system());
    // Built before AppState so that activation watching and the raw pointer below can take it
    // while it is still reachable here.
    auto permissions = std::make_unique<PermissionsManager>(PermissionsManagerServices {
        .inputSource = sensing->input(),
        .application = application,
        .desktop = permissionsDesktop,
        .process = process,
        .defaults = defaults,
        .monotonic = MonotonicClock::system(),
        .scheduler = std::make_unique<QtDelayScheduler>(),
        .runningForPreviews = isRunningForPreviews(),
    });
    QtPermissionsDesktop::watchApplicationActivation(*permissions);
    // The unique_ptr is moved into AppState, so this pointer is valid only while appState lives;
    // settings and tour, which use it, are declared after appState and so are destroyed before it.
    this->permissions = permissions.get();
    auto updater = std::make_unique<UpdaterService>(UpdateConfiguration::fromBuild(),
        UpdaterService::Services {
            .clock = clock,
            .defaults = defaults,
            .transfer = updateTransfer,
            .verifier = updateVerifier,
            .userDriver = updateDialogs,
            .notifications = notifications,
            .badge = launcherBadge,
            .application = application,
            .dockVisibility = dockVisibility,
            .scheduleTimer = std::make_unique<QtTickTimer>(),
        });
    // "xcb" is Qt's X11 platform plugin; on any other platform the generic modal window system is
    // used.
    if (QGuiApplication::platformName() == QLatin1String("xcb"))
        modalWindowSystem = std::make_unique<X11ModalWindowSystem>();
    else
        modalWindowSystem = std::make_unique<GenericModalWindowSystem>();
    menuBar.setPopoverWindowHints(&bannerHints);
    menuBar.setGlobalPressSource(sensing->globalPresses());
    // The factory keeps a reference to *modalWindowSystem, so the platform choice above must
    // already have been made.
    windowFactory = std::make_unique<RecoveryWindowFactory>(
        RecoveryWindowFactory::Services { &bannerHints, *modalWindowSystem, windowScheduler });
    // The presenter in turn keeps the factory, which is why windowFactory is built first.
    windowPresenter = std::make_unique<InterruptWindowController>(InterruptWindowController::Services {
        menuBarHost, *windowFactory, application, dockVisibility, &RecoveryWindowFactory::makeInterruptView });
    // AppState takes ownership of the sampler, services, permissions and updater. It only refers
    // to menuBar, application and the catalog, which are declared before appState and outlive it.
    appState = std::make_unique<AppState>(AppStateServices {
        .clock = clock,
        .tickTimer = std::make_unique<QtTickTimer>(),
        .activityMonitor = std::make_unique<ActivityMonitorSampler>(std::move(monitor)),
        .interruptService = std::make_unique<InterruptService>(*windowPresenter, sounds, notifications, dockVisibility),
        .permissionsManager = std::move(permissions),
        .calendarService = std::make_unique<CalendarService>(calendarSource, clock),
        .weatherService = std::make_unique<AppWeatherService>(clock),
        .launchAtLoginService = std::make_unique<LaunchAtLoginService>(autostart, defaults),
        .dockVisibilityService = std::make_unique<DockVisibilityService>(defaults, application),
        .updaterService = std::move(updater),
        .menuBar = menuBar,
        .application = application,
        .appCatalog = appCatalog->catalog(),
        .soundPreview = sounds,
        .appCategories = sensing->categories(),
    });
    // The shared icon provider points into appCatalog. appCatalog is declared early, so it is
    // destroyed after everything built here that reads the provider.
    MonitoredAppIconProvider::setShared(&appCatalog->icons());
    // The same set of raw pointers is handed to both the tray's settings entry and the settings
    // window controller.
    const SettingsServices settingsServices { this->permissions, &sounds, runningApplications.get(),
        &appCatalog->icons() };
    menuBar.setSettingsServices(settingsServices);
    settings = std::make_unique<SettingsWindowController>(settingsServices, &application);
    // closePopover captures this; tour is declared after menuBar, so the tour is destroyed before
    // the popover it closes.
    tour = std::make_unique<OnboardingTourWindowController>(OnboardingTourWindowController::Services {
        .permissions = *this->permissions,
        .notifications = notifications,
        .defaults = defaults,
        .scheduler = tourScheduler,
        .application = &application,
        .dockVisibility = &dockVisibility,
        .urls = &urls,
        .feedbackTransport = &feedbackTransport,
        .closePopover = [this] { menuBar.closePopover(); },
    });
    motionSetting.start();
}

Bootstrap::Dependencies::Dependencies() = default;
Bootstrap::Dependencies::~Dependencies() = default;

// Each accessor dereferences m_services, which makeProduction always sets before it returns a
// Dependencies.
AppState& Bootstrap::Dependencies::appState()
{
    return *m_services->appState;
}

ModelContainer& Bootstrap::Dependencies::modelContainer()
{
    return *m_services->store.container;
}

MenuBarController& Bootstrap::Dependencies::menuBar()
{
    return m_services->menuBar;
}

ApplicationActivator& Bootstrap::Dependencies::application()
{
    return m_services->application;
}

DockVisibilityService& Bootstrap::Dependencies::dockVisibility()
{
    return m_services->dockVisibility;
}

const QString& Bootstrap::Dependencies::storePath() const
{
    return m_services->store.path;
}

// The store is opened first because every service is built around its container; defaults is
// passed to both the opening and the services.
Result<std::unique_ptr<Bootstrap::Dependencies>, StoreOpening::FatalStop> Bootstrap::makeProduction(
    UserDefaults& defaults)
{
    auto opened = StoreOpening::openProductionStore(SystemFileOperations::shared(), SystemClock::shared(), defaults);
    // On failure nothing else is built, and the FatalStop is returned for the process to end with.
    if (!opened)
        return opened.error();

    // The constructor is private to everyone but Bootstrap, so std::make_unique cannot reach it;
    // plain new is used instead.
    std::unique_ptr<Dependencies> dependencies(new Dependencies);
    dependencies->m_services = std::make_unique<ProductionServices>(std::move(opened).value(), defaults);
    ProductionServices& services = *dependencies->m_services;
    // Started only after the whole constructor has run, so AppState sees every service already
    // wired.
    services.appState->start(services.store.container->mainContext());

    // Checkpoint and daily backup on a connection of their own; nothing waits for them. The global
    // pool is drained before the application object goes away.
    QThreadPool::globalInstance()->start([storePath = services.store.path] {
        // Low priority so the checkpoint and backup do not compete with the GUI thread.
        QThread::currentThread()->setPriority(QThread::LowPriority);
        // The path was captured by value, so the task touches nothing in ProductionServices and
        // does not depend on its lifetime.
        PersistenceStoreLocator::runMaintenance(storePath);
    });
    return dependencies;
}
