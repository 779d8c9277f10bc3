#pragma once

#include "about/AboutWindowController.h"
#include "about/FeedbackWindowController.h"
#include "about/UrlOpening.h"
#include "app/AppState.h"
#include "menubar/MenuBarController.h"
#include "menubar/MenuBarInterruptHost.h"
#include "onboarding/OnboardingTourWindowController.h"
#include "persistence/StoreOpening.h"
#include "platform/ApplicationActivator.h"
#include "platform/CrashReporter.h"
#include "platform/DBusNotificationServer.h"
#include "platform/DesktopAppCatalog.h"
#include "platform/DesktopMotionSetting.h"
#include "platform/HttpsCrashReportUploader.h"
#include "platform/HttpsFeedbackTransport.h"
#include "platform/HttpsUpdateTransfer.h"
#include "platform/IcalCalendarSource.h"
#include "platform/QtPermissionsDesktop.h"
#include "platform/QtSoundPlayer.h"
#include "platform/SensingPlatform.h"
#include "platform/SodiumSignatureVerifier.h"
#include "platform/UnityLauncherBadge.h"
#include "platform/UpdateDialogs.h"
#include "platform/X11FloatingWindowHints.h"
#include "platform/X11RunningApplications.h"
#include "platform/XdgAutostartEntry.h"
#include "recovery/InterruptWindowController.h"
#include "recovery/NotificationService.h"
#include "recovery/RecoveryWindowFactory.h"
#include "services/AlertSoundService.h"
#include "services/DockVisibilityService.h"
#include "services/QtDelayScheduler.h"
#include "services/QtProcessControl.h"
#include "settings/SettingsWindowController.h"

#include <memory>

class PermissionsManager;

// The concrete services of one run, in the order they are built; members are destroyed in reverse, so
// AppState goes first and the store (with its lock) last.
struct ProductionServices {
    explicit ProductionServices(StoreOpening::OpenedStore opened, UserDefaults& defaults);

    StoreOpening::OpenedStore store;
    ApplicationActivator application;
    DockVisibilityService dockVisibility;
    std::unique_ptr<SensingPlatform> sensing;
    std::unique_ptr<DesktopAppCatalog> appCatalog;
    // The applications with windows open, for the settings' app picker; none outside X11.
    std::unique_ptr<X11RunningApplications> runningApplications;
    QtSoundPlayer soundPlayer;
    AlertSoundService sounds { soundPlayer };
    QtPermissionsDesktop permissionsDesktop;
    QtProcessControl process;
    IcalCalendarSource calendarSource;
    XdgAutostartEntry autostart;
    HttpsUpdateTransfer updateTransfer;
    SodiumSignatureVerifier updateVerifier;
    UpdateDialogs updateDialogs;
    UnityLauncherBadge launcherBadge;
    HttpsCrashReportUploader crashUploader;
    CrashReporter crashReporter;
    DesktopMotionSetting motionSetting;
    DBusNotificationServer notificationServer;
    NotificationService notifications { notificationServer, SystemClock::shared(), sounds };
    MenuBarController menuBar;
    MenuBarInterruptHost menuBarHost { menuBar };
    X11FloatingWindowHints bannerHints;
    std::unique_ptr<ModalWindowSystem> modalWindowSystem;
    QtDelayScheduler windowScheduler;
    std::unique_ptr<RecoveryWindowFactory> windowFactory;
    std::unique_ptr<InterruptWindowController> windowPresenter;
    // The About and feedback windows; the tray menu opens them with show().
    HttpsFeedbackTransport feedbackTransport;
    DesktopUrlOpener urls;
    AboutWindowController about { { &application, &dockVisibility, &urls, &feedbackTransport } };
    FeedbackWindowController feedback { &feedbackTransport, &application };
    // The one owned by appState.
    PermissionsManager* permissions { nullptr };
    std::unique_ptr<AppState> appState;
    // The welcome tour; goes before the state it reads.
    QtDelayScheduler tourScheduler;
    std::unique_ptr<OnboardingTourWindowController> tour;
    // What the settings show and ask of the permissions above.
    std::unique_ptr<SettingsWindowController> settings;
};
