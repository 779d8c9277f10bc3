/*
 * Drives AppDelegate through its launch, reopen, terminate and link hooks against a
 * RecordingLaunchSteps that logs each step by name, an AppStateRig that supplies the state,
 * updater, monitor and timer, and a ManualDelayScheduler whose delayed work runs only when a test
 * advances it. Part of the launch runs directly in applicationDidFinishLaunching and part from
 * queued events, so tests drain the event loop and then advance the scheduler to reach each stage.
 * The tests assert the order of steps, the single delayed tour check, the one-time reset alert,
 * how cancelling mid-launch cuts the rest short, and which links earn the thank-you popover.
 */
#include "app/AppState.h"
#include "design/WindowHelpers.h"
#include "entry/AppDelegate.h"
#include "entry/LaunchSteps.h"
#include "entry/LinkRoute.h"
#include "model/UserDefaults.h"
#include "support/AppStateRig.h"
#include "support/FakePermissionsServices.h"

#include <QCoreApplication>
#include <QUrl>
#include <QWidget>
#include <functional>
#include <gtest/gtest.h>

namespace {

// Records each step by name; the alert also notes whether its key was still stored when it showed.
class RecordingLaunchSteps final : public LaunchSteps {
public:
    // Holds the rig by reference; the fixture declares rig before steps, so the rig is built first
    // and destroyed last.
    explicit RecordingLaunchSteps(AppStateRig& rig)
        : m_rig(rig)
    {
    }

    void registerHandwritingFont() override { calls.push_back("font"); }
    void applyTaskbarPolicyAtLaunch(bool previewHost) override
    {
        calls.push_back(previewHost ? "policy regular" : "policy at launch");
    }
    void showCorruptStoreAlert() override
    {
        calls.push_back("alert");
        // Reads the stored flag at the moment the alert appears, so a test can tell whether the
        // flag was removed before the alert.
        keyStoredWhileAlertShown = UserDefaults::standard().boolValue(AppDelegate::corruptStoreKey).has_value();
        // Lets a test act while the alert is up, such as cancelling the launch.
        if (whileAlertIsUp)
            whileAlertIsUp();
    }
    void setUpMenuBar(AppState&) override { calls.push_back("menu bar"); }
    void startCrashReporting() override
    {
        calls.push_back("crash reporting");
        // Snapshots the updater's start count, showing whether the deferred start-up ran before or
        // after this step.
        updaterStartsAtCrashReporting = m_rig.updater->startCount;
    }
    void registerNotificationCategories() override { calls.push_back("notification categories"); }
    void prewarmPanel() override { calls.push_back("prewarm"); }
    bool shouldPresentTour() override
    {
        calls.push_back("tour gate");
        return tourQualifies;
    }
    void presentTour(AppState&) override { calls.push_back("tour"); }
    bool isTourVisible() override { return tourVisible; }
    void showPopover() override { calls.push_back("popover"); }
    void activateApplication() override { calls.push_back("activate"); }

    std::vector<std::string> calls;
    bool tourQualifies { false };
    bool tourVisible { false };
    // Empty until an alert has been shown.
    std::optional<bool> keyStoredWhileAlertShown;
    std::function<void()> whileAlertIsUp;
    // Stays -1 if crash reporting never ran.
    int updaterStartsAtCrashReporting { -1 };

private:
    AppStateRig& m_rig;
};

class LaunchSequenceTest : public testing::Test {
protected:
    void SetUp() override
    {
        // The rig is started before the delegate receives its state.
        rig.start();
        delegate.setAppState(rig.state.get());
    }

    // Several rounds, so work queued by earlier queued work also runs.
    void drainEvents()
    {
        for (int i = 0; i < 5; ++i)
            QCoreApplication::processEvents();
    }

    void launch()
    {
        // Will-finish before did-finish, then the queued part of the launch.
        delegate.applicationWillFinishLaunching();
        delegate.applicationDidFinishLaunching();
        drainEvents();
    }

    AppStateRig rig;
    RecordingLaunchSteps steps { rig };
    ManualDelayScheduler scheduler;
    AppDelegate delegate { steps, UserDefaults::standard(), scheduler, false };
};

using Calls = std::vector<std::string>;

}

TEST_F(LaunchSequenceTest, RunsTheStartUpTasksInTheirOrder)
{
    launch();
    EXPECT_EQ(steps.calls,
        (Calls { "font", "policy at launch", "menu bar", "notification categories", "prewarm", "crash reporting" }));
    // The deferred start-up follows crash reporting within the same task.
    EXPECT_EQ(steps.updaterStartsAtCrashReporting, 0);
    // The deferred start-up ran exactly once by the end of the launch.
    EXPECT_EQ(rig.updater->startCount, 1);

    // The tour is asked about once, 0.35 s in.
    ASSERT_EQ(scheduler.requestedDelays, std::vector<double> { AppDelegate::tourDelaySeconds });
    scheduler.advance(AppDelegate::tourDelaySeconds);
    EXPECT_EQ(steps.calls.back(), "tour gate");
    // Advancing well past the delay must not ask a second time.
    scheduler.advance(10);
    EXPECT_EQ(std::count(steps.calls.begin(), steps.calls.end(), "tour gate"), 1);
}

TEST_F(LaunchSequenceTest, PresentsTheTourOnlyWhenItsGateSaysSo)
{
    for (bool qualifies : { false, true }) {
        SCOPED_TRACE(qualifies);
        steps.calls.clear();
        steps.tourQualifies = qualifies;
        // Only the did-finish hook is called here, which is enough to schedule the tour check.
        delegate.applicationDidFinishLaunching();
        scheduler.advance(AppDelegate::tourDelaySeconds);
        EXPECT_EQ(std::count(steps.calls.begin(), steps.calls.end(), "tour"), qualifies ? 1 : 0);
        // Flushes the queued launch work so it does not spill into the next pass.
        drainEvents();
    }
}

TEST_F(LaunchSequenceTest, ShowsTheResetAlertOnceAndOnlyWhenTheFlagIsTrue)
{
    struct Case {
        const char* name;
        std::optional<bool> stored;
        int alerts;
    };
    const Case cases[] = {
        { "absent", std::nullopt, 0 },
        { "false", false, 0 },
        { "true", true, 1 },
    };
    const QString key = QString::fromLatin1(AppDelegate::corruptStoreKey);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        steps.calls.clear();
        steps.keyStoredWhileAlertShown.reset();
        if (c.stored)
            UserDefaults::standard().setBool(key, *c.stored);
        else
            UserDefaults::standard().remove(key);
        // Called twice per case, and the second call must not show the alert again.
        delegate.showCorruptStoreAlertIfNeeded();
        delegate.showCorruptStoreAlertIfNeeded();
        EXPECT_EQ(std::count(steps.calls.begin(), steps.calls.end(), "alert"), c.alerts);
        if (c.alerts > 0) {
            // False means the flag was already gone from the store when the alert appeared.
            EXPECT_EQ(steps.keyStoredWhileAlertShown, false);
        }
    }
}

TEST_F(LaunchSequenceTest, AQuitDuringLaunchSkipsTheStepsStillToCome)
{
    struct Case {
        const char* moment;
        bool duringAlert;
        Calls calls;
    };
    const Case cases[] = {
        { "while the reset alert is up", true, { "font", "policy at launch", "alert" } },
        { "before the loop's first turn", false, { "font", "policy at launch", "alert", "menu bar" } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.moment);
        // A fresh delegate, steps and scheduler per case keep one launch's state out of the next;
        // the rig is shared, and the fixture's own delegate is never launched here, so its updater
        // count starts at 0.
        RecordingLaunchSteps recording(rig);
        ManualDelayScheduler delays;
        AppDelegate launching(recording, UserDefaults::standard(), delays, false);
        launching.setAppState(rig.state.get());
        // The reset flag is set so the alert is part of every launch.
        UserDefaults::standard().setBool(QString::fromLatin1(AppDelegate::corruptStoreKey), true);
        if (c.duringAlert)
            recording.whileAlertIsUp = [&launching] { launching.cancelLaunch(); };

        launching.applicationWillFinishLaunching();
        launching.applicationDidFinishLaunching();
        // Cancelling after did-finish but before any event is processed: menu bar setup has
        // already run, while the steps queued for the event loop are skipped.
        if (!c.duringAlert)
            launching.cancelLaunch();
        // Making the tour qualify only after cancelling shows the delayed tour check is dropped as
        // well, not just the queued steps.
        recording.tourQualifies = true;
        drainEvents();
        delays.advance(AppDelegate::tourDelaySeconds);
        EXPECT_EQ(recording.calls, c.calls);
        EXPECT_EQ(rig.updater->startCount, 0) << "no deferred start-up";
    }
}

TEST_F(LaunchSequenceTest, ReopenHidesOnlyStrayWindowsTitledExactlySorvaneAndShowsThePopoverUnlessTheTourIsUp)
{
    QWidget stray;
    stray.setWindowTitle(QStringLiteral("Sorvane"));
    QWidget settings;
    settings.setWindowTitle(QStringLiteral("Sorvane Settings"));
    // The popover panel and the prompt windows share the title and stay up.
    QWidget own;
    own.setWindowTitle(QStringLiteral("Sorvane"));
    // Marked as the app's own window, so reopen leaves it shown despite the exact title.
    markAsOwnWindow(&own);
    for (bool tourVisible : { true, false }) {
        SCOPED_TRACE(tourVisible);
        steps.calls.clear();
        steps.tourVisible = tourVisible;
        // Shown again on each pass because reopen hid the stray window the pass before.
        stray.show();
        settings.show();
        own.show();
        // Returns true in both cases; the popover appears only while the tour is not visible.
        EXPECT_TRUE(delegate.applicationShouldHandleReopen());
        EXPECT_FALSE(stray.isVisible());
        EXPECT_TRUE(settings.isVisible());
        EXPECT_TRUE(own.isVisible());
        EXPECT_EQ(steps.calls, tourVisible ? Calls {} : Calls { "popover" });
    }
}

TEST_F(LaunchSequenceTest, WillTerminateStopsMonitoringOnce)
{
    // The second call must not stop the monitor again.
    delegate.applicationWillTerminate();
    delegate.applicationWillTerminate();
    EXPECT_EQ(rig.monitor->stopCount, 1);
    EXPECT_FALSE(rig.timer->isActive());
}

TEST_F(LaunchSequenceTest, OnlyTheSupportSuccessLinkShowsTheThankYou)
{
    // Any other support path only brings the app forward.
    delegate.openLink(QUrl(QStringLiteral("sorvane:///support/other")));
    EXPECT_EQ(steps.calls, (Calls { "activate" }));
    EXPECT_FALSE(rig.state->showSupportThankYou());

    delegate.openLink(QUrl(QStringLiteral("sorvane:///support/success")));
    // Calls accumulate from the first link: the success link adds its own activation, then the
    // popover.
    EXPECT_EQ(steps.calls, (Calls { "activate", "activate", "popover" }));
    EXPECT_TRUE(rig.state->showSupportThankYou());
}

TEST(LinkRouteTest, RoutesOnlyTheExactSupportSuccessPath)
{
    struct Case {
        const char* url;
        LinkRoute route;
    };
    const Case cases[] = {
        { "sorvane:///support/success", LinkRoute::supportSuccess },
        { "SORVANE:///support/success", LinkRoute::supportSuccess },
        { "sorvane:///support/success?ref=mail", LinkRoute::supportSuccess },
        { "https://sorvane.app/support/success", LinkRoute::supportSuccess },
        { "sorvane:///support/success/", LinkRoute::activateOnly },
        { "sorvane:///support/successful", LinkRoute::activateOnly },
        { "sorvane:///support", LinkRoute::activateOnly },
        { "sorvane:///Support/Success", LinkRoute::activateOnly },
        { "sorvane://support/success", LinkRoute::activateOnly },
        { "sorvane://evil.example/support/success", LinkRoute::activateOnly },
        { "http://sorvane.app/support/success", LinkRoute::activateOnly },
        { "file:///support/success", LinkRoute::activateOnly },
        { "", LinkRoute::activateOnly },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.url);
        EXPECT_EQ(routeLink(QUrl(QString::fromLatin1(c.url))), c.route);
    }
}
