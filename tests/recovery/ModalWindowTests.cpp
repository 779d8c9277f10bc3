/*
 * Unit tests for RecoveryModalWindow's presentation checks, using a fake window system and a
 * manual scheduler instead of a real window manager. present() replays the controller's order:
 * install the hosted view, bring the window to front, reset the presentation state, bring it to
 * front again, arm the watchdog, then fade in and evaluate when the fade ends. The fixture counts
 * the success and failure callbacks, and each test checks which of them fired and how often.
 */
#include "design/MotionPreference.h"
#include "recovery/RecoveryModalWindow.h"
#include "support/FakeModalWindowSystem.h"
#include "support/FakePermissionsServices.h"

#include <QGuiApplication>
#include <QPointer>
#include <QScreen>
#include <gtest/gtest.h>

namespace {

// Drives the window as the prompt window controller does when it presents.
class ModalWindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Reduce Motion is shared state, so it is reset both here and in TearDown to keep one
        // test's setting out of the next.
        MotionPreference::shared().setSystemReduceMotion(false);
        window = std::make_unique<RecoveryModalWindow>(QGuiApplication::primaryScreen(), system, scheduler);
        window->onPresentationSucceeded = [this] { ++successes; };
        window->onPresentationFailed = [this] { ++failures; };
    }
    void TearDown() override
    {
        window.reset();
        // A QPointer becomes null when its view has already been deleted, and deleting null does
        // nothing.
        for (const QPointer<QWidget>& view : views)
            delete view.data();
        MotionPreference::shared().setSystemReduceMotion(false);
    }

    // The window releases its hosted views rather than deleting them; the test owns them.
    QWidget* newView()
    {
        views.emplace_back(new QWidget);
        return views.back();
    }

    void present()
    {
        window->installHostedView(newView(), QSizeF(620, 480));
        window->bringToFront();
        window->resetPresentationState();
        window->bringToFront();
        window->armWatchdog();
        // Fades to full opacity, and the end-of-fade callback is what runs the presentation check.
        window->fade(1, [this] { window->evaluatePresentation(); });
    }

    FakeModalWindowSystem system;
    ManualDelayScheduler scheduler;
    std::unique_ptr<RecoveryModalWindow> window;
    std::vector<QPointer<QWidget>> views;
    int successes { 0 };
    int failures { 0 };
};

TEST_F(ModalWindowTest, AcceptedAtTheEndOfTheFade)
{
    present();
    EXPECT_TRUE(window->isVisible());
    EXPECT_TRUE(window->ignoresMouseEvents());
    EXPECT_TRUE(system.passesInput);
    EXPECT_EQ(system.prepareCount, 1);
    // The check runs only when the fade ends, so success falls between 10 ms before and 10 ms
    // after fadeDuration.
    scheduler.advance(RecoveryModalWindow::fadeDuration - 0.01);
    EXPECT_EQ(successes, 0);
    scheduler.advance(0.02);
    EXPECT_EQ(successes, 1);
    EXPECT_TRUE(window->presentationAccepted());
    // Acceptance makes the window take mouse input, stops the system from passing input through,
    // activates the window once and cancels the watchdog.
    EXPECT_FALSE(window->ignoresMouseEvents());
    EXPECT_FALSE(system.passesInput);
    EXPECT_EQ(system.activateCount, 1);
    EXPECT_FALSE(window->hasPendingWatchdog());
    // Once accepted the window counts as visible without asking the window system again.
    system.setShowing(false);
    EXPECT_TRUE(window->isEffectivelyVisible());
    // Five more seconds fire nothing, so no check is left pending.
    scheduler.advance(5);
    EXPECT_EQ(successes, 1);
    EXPECT_EQ(failures, 0);
}

TEST_F(ModalWindowTest, NeverVisibleMovesOnceThenFailsOnceAWatchdogLater)
{
    // The fake window never reports the window as showing, so every check fails.
    system.setShowing(false);
    present();
    scheduler.advance(RecoveryModalWindow::fadeDuration + 0.001);
    EXPECT_TRUE(window->didAttemptSpatialRecovery());
    EXPECT_EQ(failures, 0);
    // The watchdog armed before the fade was replaced by the one after the move.
    scheduler.advance(RecoveryModalWindow::watchdogDelay - 0.01);
    EXPECT_EQ(failures, 0);
    scheduler.advance(0.02);
    EXPECT_EQ(failures, 1);
    EXPECT_EQ(successes, 0);
    EXPECT_TRUE(window->ignoresMouseEvents());
    EXPECT_FALSE(window->hasPendingWatchdog());
    // Further evaluations or failure reports after the failure do not fire the callback again.
    window->evaluatePresentation();
    window->reportPresentationFailure();
    scheduler.advance(5);
    EXPECT_EQ(failures, 1);
}

TEST_F(ModalWindowTest, AnyMissingFactOfTheProbeKeepsItFromBeingAccepted)
{
    // Each row clears one fact, in the order mapped, exposed, onCurrentDesktop, topmostOrActive.
    const ModalWindowFacts cases[] = {
        { false, true, true, true },
        { true, false, true, true },
        { true, true, false, true },
        { true, true, true, false },
    };
    for (const ModalWindowFacts& facts : cases) {
        SCOPED_TRACE(
            testing::Message() << facts.mapped << facts.exposed << facts.onCurrentDesktop << facts.topmostOrActive);
        // SetUp builds a new window for each case. The counters persist across cases, so successes
        // is reset before the counted check.
        SetUp();
        system.facts = facts;
        present();
        scheduler.advance(RecoveryModalWindow::fadeDuration + 0.001);
        EXPECT_FALSE(window->presentationAccepted());
        EXPECT_TRUE(window->didAttemptSpatialRecovery());
        // Showing by the time of the second check: accepted then.
        system.setShowing(true);
        successes = 0;
        scheduler.advance(RecoveryModalWindow::watchdogDelay + 0.001);
        EXPECT_EQ(successes, 1);
        EXPECT_EQ(failures, 0);
    }
}

TEST_F(ModalWindowTest, ContentNotOpaqueFailsAtOnceWithoutMoving)
{
    present();
    // The content was replaced after the fade began and is still transparent when it ends.
    window->installHostedView(newView(), QSizeF(620, 480));
    EXPECT_LE(window->containerOpacity(), RecoveryModalWindow::visibleOpacity);
    scheduler.advance(RecoveryModalWindow::fadeDuration + 0.001);
    EXPECT_EQ(failures, 1);
    EXPECT_FALSE(window->didAttemptSpatialRecovery());
    EXPECT_EQ(successes, 0);
}

TEST_F(ModalWindowTest, ReduceMotionChecksInsideTheFadeCall)
{
    // The environment can force Reduce Motion off, and then this test cannot run.
    MotionPreference::shared().setSystemReduceMotion(true);
    if (!MotionPreference::shared().reduceMotion())
        GTEST_SKIP() << "Reduce Motion is pinned off by the environment";
    window->installHostedView(newView(), QSizeF(620, 480));
    window->bringToFront();
    window->armWatchdog();
    int checks = 0;
    // With Reduce Motion on, the fade sets both opacities to 1 and runs its callback inside the
    // call, so the check has already run before fade returns.
    window->fade(1, [&] {
        ++checks;
        window->evaluatePresentation();
    });
    EXPECT_EQ(checks, 1);
    EXPECT_EQ(successes, 1);
    EXPECT_DOUBLE_EQ(window->containerOpacity(), 1);
    EXPECT_DOUBLE_EQ(window->hostedOpacity(), 1);
}

TEST_F(ModalWindowTest, HostedViewIsCentredOnTheScreenBeforeAndAfterLayout)
{
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    RecoveryModalWindow unshown(QGuiApplication::primaryScreen(), system, scheduler);
    // Centring uses the screen geometry before any layout: on a 1920x1080 screen, a 620x480 view
    // gets the frame (650, 300, 620, 480).
    EXPECT_EQ(unshown.hostedContentFrame(QSizeF(620, 480)),
        QRectF((screen.width() - 620) / 2.0, (screen.height() - 480) / 2.0, 620, 480));

    present();
    // After the view is resized to 620x640, its centre still matches the window's centre.
    window->resizeHostedView(QSizeF(620, 640));
    const QRect hosted(window->hostedView()->mapTo(window.get(), QPoint(0, 0)), window->hostedView()->size());
    EXPECT_EQ(hosted.size(), QSize(620, 640));
    EXPECT_EQ(hosted.center(), window->rect().center());
}

TEST_F(ModalWindowTest, TeardownStopsEveryPendingCheck)
{
    present();
    QWidget* hosted = window->hostedView();
    // Teardown hides the window and unparents the hosted view instead of deleting it; the
    // scheduled fade end and the watchdog then fire nothing.
    window->teardown();
    EXPECT_FALSE(window->isVisible());
    EXPECT_FALSE(window->hostedView());
    EXPECT_FALSE(hosted->parent());
    scheduler.advance(5);
    EXPECT_EQ(successes, 0);
    EXPECT_EQ(failures, 0);
}

TEST_F(ModalWindowTest, AWindowNotShownReportsNothing)
{
    // A watchdog armed on a window that was never shown reports neither success nor failure.
    window->installHostedView(newView(), QSizeF(620, 480));
    window->armWatchdog();
    scheduler.advance(5);
    EXPECT_EQ(successes + failures, 0);
}

}
