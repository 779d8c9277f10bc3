/*
 * Drives the launch sequence and the desktop's reopen, link and terminate callbacks through
 * LaunchSteps, UserDefaults and DelayScheduler. applicationWillFinishLaunching runs before
 * applicationDidFinishLaunching, which shows the reset alert, sets up the menu bar and defers the
 * rest. m_launchCancelled, set by cancelLaunch, is checked before every deferred task. App state
 * is optional and held by QPointer, so each use checks it first.
 */
#include "entry/AppDelegate.h"

#include "app/AppState.h"
#include "design/WindowHelpers.h"
#include "entry/LaunchSteps.h"
#include "model/UserDefaults.h"
#include "services/DelayScheduler.h"

#include <QApplication>
#include <QUrl>
#include <QWidget>
#include <functional>

AppDelegate::AppDelegate(
    LaunchSteps& steps, UserDefaults& defaults, DelayScheduler& scheduler, bool previewHost, QObject* parent)
    : QObject(parent)
    , m_steps(steps)
    , m_defaults(defaults)
    , m_scheduler(scheduler)
    , m_previewHost(previewHost)
{
}

void AppDelegate::setAppState(AppState* appState)
{
    m_appState = appState;
}

void AppDelegate::applicationWillFinishLaunching()
{
    m_steps.registerHandwritingFont();
    m_steps.applyTaskbarPolicyAtLaunch(m_previewHost);
}

void AppDelegate::applicationDidFinishLaunching()
{
    // A preview host gets none of the later launch steps, not even the reset alert.
    if (m_previewHost)
        return;
    showCorruptStoreAlertIfNeeded();
    // A quit requested while the alert was up stops here, before the menu bar is set up.
    if (m_launchCancelled)
        return;
    if (m_appState)
        m_steps.setUpMenuBar(*m_appState);

    // Four tasks on later turns of the event loop, in this order; the first waits one more turn, so the
    // other three get theirs before it. A quit asked for meanwhile leaves those still to come undone.
    QPointer<AppDelegate> self(this);
    const auto later = [self](std::function<void()> task) {
        // With self as the context object, Qt drops the queued call if the delegate is destroyed
        // first. The cancel flag is read when each task runs, not when it is queued.
        QMetaObject::invokeMethod(
            self,
            [self, task = std::move(task)] {
                if (!self->m_launchCancelled)
                    task();
            },
            Qt::QueuedConnection);
    };
    // Queuing from inside a queued task puts crash reporting and deferred start-up behind the
    // notification and prewarm tasks queued below.
    later([self, later] {
        later([self] {
            self->m_steps.startCrashReporting();
            if (self->m_appState)
                self->m_appState->performDeferredStartup();
        });
    });
    later([self] { self->m_steps.registerNotificationCategories(); });
    later([self] { self->m_steps.prewarmPanel(); });
    // The scheduler's callback tests self itself, since nothing here ties the callback to the
    // delegate's lifetime.
    m_scheduler.schedule(tourDelaySeconds, [self] {
        if (self && !self->m_launchCancelled && self->m_appState && self->m_steps.shouldPresentTour())
            self->m_steps.presentTour(*self->m_appState);
    });
}

void AppDelegate::showCorruptStoreAlertIfNeeded()
{
    const QString key = QString::fromLatin1(corruptStoreKey);
    // A missing key counts as false.
    if (!m_defaults.boolValue(key).value_or(false))
        return;
    // Removed first, so a crash while the alert is up never shows it twice.
    m_defaults.remove(key);
    m_steps.showCorruptStoreAlert();
}

bool AppDelegate::applicationShouldHandleReopen()
{
    // This runs again after the popover is shown, so a stray window that comes up with it is
    // hidden as well.
    hideStrayWindows();
    if (m_appState && !m_steps.isTourVisible()) {
        m_steps.showPopover();
        hideStrayWindows();
    }
    return true;
}

void AppDelegate::applicationWillTerminate()
{
    // Skipped when app state was never set or has since been destroyed.
    if (m_appState)
        m_appState->stopMonitoring();
}

void AppDelegate::cancelLaunch()
{
    m_launchCancelled = true;
}

void AppDelegate::openLink(const QUrl& url)
{
    // Every link activates the application, with or without app state.
    m_steps.activateApplication();
    if (m_appState && routeLink(url) == LinkRoute::supportSuccess) {
        m_appState->setShowSupportThankYou(true);
        m_steps.showPopover();
    }
}

void AppDelegate::hideStrayWindows()
{
    const QString title = QString::fromLatin1(strayWindowTitle);
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (widget->isVisible() && widget->windowTitle() == title && !isOwnWindow(widget))
            widget->hide();
    }
}
