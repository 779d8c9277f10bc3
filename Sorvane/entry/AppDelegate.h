#pragma once

#include "entry/LinkRoute.h"

#include <QObject>
#include <QPointer>

class AppState;
class DelayScheduler;
class LaunchSteps;
class QUrl;
class UserDefaults;

// The process's launch sequence and its answers to the desktop: the steps before and after the event
// loop starts, a second launch (reopen), a returning link and the end of the run. GUI thread only.
class AppDelegate final : public QObject {
    Q_OBJECT
public:
    static constexpr double tourDelaySeconds = 0.35;
    static constexpr const char* corruptStoreKey = "didResetCorruptStore";
    // Windows with exactly this title are hidden on reopen, except Sorvane's own (see markAsOwnWindow).
    static constexpr const char* strayWindowTitle = "Sorvane";

    AppDelegate(LaunchSteps& steps, UserDefaults& defaults, DelayScheduler& scheduler, bool previewHost,
        QObject* parent = nullptr);

    // Absent inside a preview host.
    void setAppState(AppState* appState);

    void applicationWillFinishLaunching();
    // The reset alert, the tray icon, then four queued tasks: crash reporting and the deferred
    // start-up (after one more turn), the notification categories, the panel prewarm, and the tour
    // after 0.35 s.
    void applicationDidFinishLaunching();
    // A second launch: hides stray windows and shows the popover unless the tour is up.
    bool applicationShouldHandleReopen();
    void applicationWillTerminate();
    // A quit asked for before launch has finished (while the reset alert is up, say): the launch steps
    // not yet taken are skipped, so the run ends without going on into its tray and start-up tasks.
    void cancelLaunch();
    bool isLaunchCancelled() const { return m_launchCancelled; }
    // A link handed to the running program: it is activated; only the support-success route does more.
    void openLink(const QUrl& url);

    void showCorruptStoreAlertIfNeeded();
    static void hideStrayWindows();

private:
    LaunchSteps& m_steps;
    UserDefaults& m_defaults;
    DelayScheduler& m_scheduler;
    bool m_previewHost { false };
    bool m_launchCancelled { false };
    QPointer<AppState> m_appState;
};
