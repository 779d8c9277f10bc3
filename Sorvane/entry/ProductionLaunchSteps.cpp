/*
 * Carries out each launch step against the real tray controller, taskbar policy, crash reporter
 * and message box. All the services are references given at construction. setUpMenuBar builds the
 * context menu and its actions once and wires tray clicks to them. The tour steps take effect only
 * after setTour has supplied a controller.
 */
#include "entry/ProductionLaunchSteps.h"

#include "app/AppState.h"
#include "design/HandwritingFont.h"
#include "menubar/ContextMenuActions.h"
#include "menubar/MenuBarContextMenu.h"
#include "menubar/MenuBarController.h"
#include "model/Clock.h"
#include "model/L10n.h"
#include "model/UserDefaults.h"
#include "onboarding/OnboardingTourWindowController.h"
#include "services/ApplicationActivating.h"
#include "services/CrashReporting.h"
#include "services/DockVisibilityService.h"

#include <QApplication>
#include <QMessageBox>
#include <QSystemTrayIcon>
#ifdef __GLIBC__
#include <malloc.h>
#endif

ProductionLaunchSteps::ProductionLaunchSteps(MenuBarController& menuBar, ModelContainer& modelContainer,
    DockVisibilityService& dockVisibility, ApplicationActivating& application, CrashReportingClient& crashReporter)
    : m_menuBar(menuBar)
    , m_modelContainer(modelContainer)
    , m_dockVisibility(dockVisibility)
    , m_application(application)
    , m_crashReporter(crashReporter)
{
}

ProductionLaunchSteps::~ProductionLaunchSteps() = default;

void ProductionLaunchSteps::registerHandwritingFont()
{
    HandwritingFont::registerIfNeeded();
}

void ProductionLaunchSteps::applyTaskbarPolicyAtLaunch(bool previewHost)
{
    // A preview host always gets a regular taskbar entry; otherwise the saved dock visibility
    // preference decides.
    if (previewHost)
        m_application.setActivationPolicy(ActivationPolicy::regular);
    else
        m_dockVisibility.applyAtLaunch();
}

void ProductionLaunchSteps::showCorruptStoreAlert()
{
    QMessageBox alert;
    alert.setIcon(QMessageBox::Warning);
    alert.setText(L10n::text("alert.corrupt_store.title", "Local Data Was Reset"));
    alert.setInformativeText(L10n::text("alert.corrupt_store.message",
        "Sorvane couldn't open its local history — it may have been corrupted by a crash or improper shutdown. "
        "A fresh, empty store has been created so the app can keep working; the old file was kept alongside "
        "it, unused, in case you need it."));
    // Plain text, so translated strings are never interpreted as rich text.
    alert.setTextFormat(Qt::PlainText);
    alert.addButton(L10n::text("alert.ok", "OK"), QMessageBox::AcceptRole);
    // exec() runs the box's own modal loop and returns on the answer; ApplicationQuit's exit()
    // also ends this loop when a quit is asked for during the alert.
    alert.exec();
}

void ProductionLaunchSteps::setUpMenuBar(AppState& appState)
{
    // setup runs on every call; only the context menu below is built once.
    m_menuBar.setup(appState, &m_modelContainer);
    if (m_contextMenu)
        return;
    // The About and feedback callbacks are copied here, so a later setMenuWindows does not change
    // an already built menu.
    ContextMenuActions::Windows windows;
    windows.showAbout = m_showAbout;
    windows.showFeedback = m_showFeedback;
    // Captures this; the actions that hold it are owned by this object, so they cannot outlive it.
    windows.showWelcomeTour = [this](AppState& state) { presentTour(state); };
    // Quitting runs the application's will-terminate steps, which stop monitoring; the exit status is 0.
    windows.quit = [] { QApplication::quit(); };
    m_contextMenuActions = std::make_unique<ContextMenuActions>(
        appState, m_menuBar, m_application, SystemClock::shared(), std::move(windows));
    m_contextMenu
        = std::make_unique<MenuBarContextMenu>(appState, m_menuBar.popoverSuppression(), *m_contextMenuActions);
    m_menuBar.setContextMenu(m_contextMenu->menu());
    // statusItem() can be null, for example without a system tray; then no click handling is
    // wired.
    if (QSystemTrayIcon* icon = m_menuBar.statusItem()) {
        // Using the context menu as the connection context disconnects the handler when
        // m_contextMenu is destroyed.
        QObject::connect(icon, &QSystemTrayIcon::activated, m_contextMenu.get(),
            [menu = m_contextMenu.get()](QSystemTrayIcon::ActivationReason reason) {
                // Only a primary click opens the popover; context, double and middle clicks are
                // ignored here.
                if (reason == QSystemTrayIcon::Trigger)
                    menu->statusItemClicked();
            });
    }
}

void ProductionLaunchSteps::setMenuWindows(std::function<void()> showAbout, std::function<void()> showFeedback)
{
    m_showAbout = std::move(showAbout);
    m_showFeedback = std::move(showFeedback);
}

void ProductionLaunchSteps::startCrashReporting()
{
    CrashReporting::start(m_crashReporter);
}

void ProductionLaunchSteps::registerNotificationCategories() { }

void ProductionLaunchSteps::prewarmPanel()
{
    // The callback runs when prewarming has finished; malloc_trim exists only with glibc, so
    // elsewhere the callback is empty.
    m_menuBar.prewarmPanel([] {
#ifdef __GLIBC__
        // The panel painted aside leaves about a megabyte of freed heap between what stays; a tray
        // that is only sitting there gives it back.
        malloc_trim(0);
#endif
    });
}

bool ProductionLaunchSteps::shouldPresentTour()
{
    // False whenever no tour has been set, whatever the stored defaults say.
    return m_tour && OnboardingTourWindowController::shouldPresentTour(UserDefaults::standard());
}

void ProductionLaunchSteps::presentTour(AppState& appState)
{
    if (m_tour)
        m_tour->show(appState);
}

bool ProductionLaunchSteps::isTourVisible()
{
    return m_tour && m_tour->isVisible();
}

void ProductionLaunchSteps::showPopover()
{
    m_menuBar.showPopover();
}

void ProductionLaunchSteps::activateApplication()
{
    m_application.activateIgnoringOtherApps();
}
