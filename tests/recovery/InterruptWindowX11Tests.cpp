// The prompt windows as a user meets them: the real window factory and the real hosted content on a real
// X server (a private Xvfb with openbox, scripts/test), driven with xdotool and the window manager.

#include "InterruptX11Rig.h"
#include "persistence/ModelContext.h"
#include "persistence/StoredMetrics.h"
#include "persistence/StoredPassedPrompt.h"
#include "persistence/StoredRecoverySession.h"
#include "platform/ToolkitX11.h"
#include "recovery/InterruptWindowController.h"
#include "recovery/PromptButton.h"
#include "recovery/RecoveryInterruptView.h"
#include "recovery/RecoveryModalWindow.h"
#include "recovery/RecoveryPromptCard.h"

#include <QDir>
#include <QGuiApplication>
#include <QProcess>
#include <QScreen>
#include <QTest>
#include <QWindow>
#include <algorithm>
#include <gtest/gtest.h>
#include <xcb/xcb.h>

namespace {

// Asks the window manager to close the window, as its close button or Alt+F4 does: it sends the client
// WM_DELETE_WINDOW.
void closeThroughWindowManager(const QWidget& window)
{
    // Sends the EWMH _NET_CLOSE_WINDOW client message to the root window, not to the prompt, so
    // the window manager decides and then delivers the close to the client.
    xcb_connection_t* connection = toolkitX11Connection();
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
    constexpr uint32_t sourcePager = 2; // a pager or taskbar: the user's own request
    // The five data words are the timestamp, the source indication and three unused zeros.
    sendX11RootMessage(connection, root, xcb_window_t(window.winId()), internX11Atom(connection, "_NET_CLOSE_WINDOW"),
        { XCB_CURRENT_TIME, sourcePager, 0, 0, 0 });
    // xcb buffers requests, so this flush sends the message now rather than leaving it queued
    // while the test polls for the result.
    xcb_flush(connection);
}

bool clickAt(QPoint at)
{
    // Runs xdotool synchronously: it moves the real X pointer to global screen coordinates and
    // presses button 1. The result is true only for exit code 0, so a missing or failing xdotool
    // gives false.
    return QProcess::execute(QStringLiteral("xdotool"),
               { QStringLiteral("mousemove"), QString::number(at.x()), QString::number(at.y()), QStringLiteral("click"),
                   QStringLiteral("1") })
        == 0;
}

// The production controller, window factory, X11 window system and interrupt view over AppState.
class InterruptWindowX11Test : public testing::Test, protected InterruptX11Rig {
protected:
    void SetUp() override
    {
        // The rig needs real X11 windows and a window manager, so any other Qt platform plugin,
        // such as offscreen, skips the test.
        if (QGuiApplication::platformName() != QStringLiteral("xcb"))
            GTEST_SKIP() << "needs an X server";
    }

    // Dereferences the cached metrics row without checking it; the tests read a counter before a
    // case and compare deltas afterwards.
    const StoredMetrics& metrics() { return *state().metricsService().cached(); }
    template<typename Row> size_t rows()
    {
        // A failed fetch counts as zero rows, so a before/after comparison still reports a count
        // mismatch instead of crashing.
        auto fetched = rig.store.context().fetch<Row>();
        return fetched ? fetched->size() : 0;
    }

    static void saveShot(const QPixmap& shot, const QString& name)
    {
        // Screenshots go into a prompt-gallery folder beside the test binary, and mkpath creates
        // it when it is missing.
        const QString gallery = QCoreApplication::applicationDirPath() + QStringLiteral("/prompt-gallery");
        QDir().mkpath(gallery);
        // A failed save is a non-fatal expectation, so the test goes on to click and check the
        // prompt.
        EXPECT_TRUE(shot.save(gallery + QLatin1Char('/') + name));
    }
};

// The prompt fails both presentation checks because another topmost window keeps the top, and the
// controller hands the same view to a banner; each case then clicks one of the banner's buttons
// with the real pointer.
TEST_F(InterruptWindowX11Test, ACoveredFullScreenPromptFallsBackToABannerWhoseButtonsWork)
{
    struct Case {
        const char* name;
        bool accept;
    };
    const Case cases[] = { { "Later", false }, { "accept", true } };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        // The AppState lives across both cases, so each case records its counters first and checks
        // deltas against them.
        const qint64 dismissedBefore = metrics().promptsDismissed;
        const qint64 snoozedBefore = metrics().promptsSnoozed;
        const qint64 acceptedBefore = metrics().promptsAccepted;

        // Another always-on-top window sits above the prompt and keeps the top.
        QWidget cover(nullptr, Qt::Window | Qt::WindowStaysOnTopHint);
        cover.setGeometry(QRect(screen->geometry().topLeft() + QPoint(40, 40), QSize(200, 200)));
        cover.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&cover));
        // Raises and activates the cover, then waits until the X11 probe no longer reports the
        // prompt as topmost or active, so the next scheduled check sees it covered.
        const auto takeTheTop = [&](RecoveryModalWindow* window) {
            cover.raise();
            cover.activateWindow();
            return eventually([&] { return !system.probe(*window->windowHandle()).topmostOrActive; });
        };

        // An immersive prompt opens the full-screen modal, and presenting it begins one level of
        // popover suppression.
        deliver(RecoveryTriggerLevel::immersive);
        ASSERT_TRUE(eventually([&] { return modalWindow() && modalWindow()->isVisible(); }));
        RecoveryModalWindow* window = modalWindow();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
        EXPECT_EQ(menuBar.depth, 1);
        ASSERT_TRUE(takeTheTop(window));
        // Advancing 1 ms past the fade runs the end-of-fade check on the manual scheduler. That
        // check finds the prompt covered, so the window tries moving it instead of failing at
        // once.
        scheduler.advance(RecoveryModalWindow::fadeDuration + 0.001);
        ASSERT_TRUE(window->didAttemptSpatialRecovery());
        // The cover takes the top again after the move, so the watchdog's second check also fails
        // and the controller switches to the banner.
        ASSERT_TRUE(takeTheTop(window));
        scheduler.advance(RecoveryModalWindow::watchdogDelay + 0.001);

        ASSERT_TRUE(controller.hasBanner());
        EXPECT_FALSE(controller.hasModal());
        // The same interrupt view object is now hosted in the banner, with its style switched to
        // banner.
        auto* view = qobject_cast<RecoveryInterruptView*>(controller.hostedView());
        ASSERT_NE(view, nullptr);
        EXPECT_EQ(view->presentationStyle(), InterruptPresentationStyle::banner);
        auto* card = qobject_cast<RecoveryPromptCard*>(view->content());
        ASSERT_NE(card, nullptr) << "the banner shows the card, not the full-screen hero";
        QWidget* banner = view->window();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(banner));
        // The banner has a fixed 360x216 size, and its frame, decorations included, must lie
        // within the screen.
        EXPECT_EQ(banner->size(), QSize(360, 216));
        EXPECT_TRUE(screen->geometry().contains(banner->frameGeometry()));
        // The card fills the banner exactly, and every button's rectangle must fall inside that
        // area so each one can be clicked.
        EXPECT_EQ(QRect(card->mapTo(banner, QPoint(0, 0)), card->size()), banner->rect());
        for (QWidget* button : { static_cast<QWidget*>(card->acceptButton()),
                 static_cast<QWidget*>(card->laterButton()), static_cast<QWidget*>(card->closeButton()) }) {
            const QRect inBanner(button->mapTo(banner, QPoint(0, 0)), button->size());
            EXPECT_TRUE(banner->rect().contains(inBanner)) << button->metaObject()->className();
            EXPECT_TRUE(button->isVisible());
        }
        // Lets the event loop run for 200 ms so layout and paint events are processed before the
        // grab.
        QTest::qWait(200);
        const QPixmap shot = banner->grab();
        // Full opacity: the card's backdrop is as dark and opaque in the middle as drawn.
        EXPECT_EQ(shot.toImage().pixelColor(shot.width() / 2, shot.height() - 4).alpha(), 255);
        saveShot(shot, QStringLiteral("fallback-banner-%1-xvfb.png").arg(QLatin1String(k.accept ? "accept" : "later")));

        PromptButton* button = k.accept ? card->acceptButton() : card->laterButton();
        // Clicks at the button's global centre through X, so the click travels the same input path
        // a user's click does.
        ASSERT_TRUE(clickAt(button->mapToGlobal(button->rect().center())));
        // Later snoozes the prompt: the banner goes, there is no active prompt, the snooze counter
        // rises by one, the dismiss counter stays, and suppression returns to zero.
        if (!k.accept) {
            ASSERT_TRUE(eventually([&] { return !controller.hasBanner(); }));
            EXPECT_FALSE(state().activePrompt().has_value());
            EXPECT_EQ(metrics().promptsSnoozed, snoozedBefore + 1);
            EXPECT_EQ(metrics().promptsDismissed, dismissedBefore) << "settled once, as put off";
            EXPECT_EQ(menuBar.depth, 0) << "the popover is free again";
            continue;
        }

        // Accepting starts a break in the same banner, which grows to the recovery size that
        // InterruptPresentation gives for the recommended level.
        ASSERT_TRUE(eventually([&] { return state().activeRecovery().has_value(); }));
        EXPECT_EQ(metrics().promptsAccepted, acceptedBefore + 1);
        const QSizeF recoverySize
            = InterruptPresentation::forLevel(RecoveryTriggerLevel::recommended, std::nullopt).recoverySize;
        ASSERT_TRUE(eventually([&] { return banner->size() == recoverySize.toSize(); }))
            << banner->width() << "x" << banner->height();
        EXPECT_TRUE(screen->geometry().contains(banner->frameGeometry()));
        // The view switches to its recovery phase in place, and popover suppression stays held for
        // the whole break.
        EXPECT_EQ(view->phase(), RecoveryInterruptView::Phase::recovery);
        QTest::qWait(200);
        saveShot(banner->grab(), QStringLiteral("fallback-banner-break-xvfb.png"));
        EXPECT_EQ(menuBar.depth, 1);

        // Ending the break closes the banner and releases suppression, so no window or suppression
        // depth is left over.
        state().endRecovery(false, true);
        ASSERT_TRUE(eventually([&] { return !controller.hasBanner(); }));
        EXPECT_EQ(menuBar.depth, 0);
    }
}

// A close request from the window manager settles whatever the full-screen window holds. An open
// prompt counts as dismissed and leaves a passed-prompt row; a break leaves a session, which
// counts as completed only when it is near its end.
TEST_F(InterruptWindowX11Test, TheWindowManagersCloseOfTheFullScreenPromptSettlesIt)
{
    struct Case {
        const char* name;
        // Seconds of a 600-second break run before the close; none: the prompt is still open.
        std::optional<double> breakSeconds;
        bool counted;
    };
    // Five seconds of the break leaves it not completed, while 590 of 600 seconds counts as
    // completed and asks for a reflection.
    const Case cases[] = {
        { "open prompt", std::nullopt, false },
        { "a break just begun", 5.0, false },
        { "a break nearly done", 590.0, true },
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        const qint64 dismissedBefore = metrics().promptsDismissed;
        const size_t passedBefore = rows<StoredPassedPrompt>();
        const size_t sessionsBefore = rows<StoredRecoverySession>();

        // showFullScreenPrompt ends the fade, so acceptance depends only on the window manager's
        // answer. While the modal is up, it holds an Escape key monitor and one level of
        // suppression.
        RecoveryModalWindow* window = showFullScreenPrompt();
        ASSERT_NE(window, nullptr);
        ASSERT_TRUE(eventually([&] { return window->presentationAccepted(); }));
        EXPECT_TRUE(controller.hasEscapeKeyMonitor());
        EXPECT_EQ(menuBar.depth, 1);
        if (k.breakSeconds) {
            // Accepting turns the open prompt into a break, and each rig tick below counts one
            // second of it.
            state().acceptPrompt();
            ASSERT_TRUE(state().activeRecovery().has_value());
            // The break counts down one second per tick.
            for (int second = 0; second < int(*k.breakSeconds); ++second)
                rig.tick(1);
        }

        // Only the window manager's own close path is used here, with no call into the controller.
        closeThroughWindowManager(*window);
        // The window fades out before it goes.
        ASSERT_TRUE(eventually([&] {
            scheduler.advance(RecoveryModalWindow::fadeDuration + 0.001);
            return !controller.hasModal();
        }));
        // After closing, no window, key monitor, suppression, prompt or break is left.
        EXPECT_FALSE(window->isVisible());
        EXPECT_FALSE(controller.hasEscapeKeyMonitor());
        EXPECT_EQ(menuBar.depth, 0);
        EXPECT_FALSE(state().activePrompt().has_value());
        EXPECT_FALSE(state().activeRecovery().has_value());
        if (!k.breakSeconds) {
            EXPECT_EQ(metrics().promptsDismissed, dismissedBefore + 1);
            EXPECT_EQ(rows<StoredPassedPrompt>(), passedBefore + 1);
        } else {
            EXPECT_EQ(metrics().promptsDismissed, dismissedBefore);
            ASSERT_EQ(rows<StoredRecoverySession>(), sessionsBefore + 1);
            const auto sessions = *rig.store.context().fetch<StoredRecoverySession>();
            // Picks the newest session by start time, which is the break this case just ended.
            const auto& recorded = *std::max_element(sessions.begin(), sessions.end(),
                [](const auto& a, const auto& b) { return a->startedAt < b->startedAt; });
            // Allows one second either way, since the recorded duration comes from the ticks and
            // the close rather than an exact count.
            EXPECT_NEAR(recorded->completedDurationSeconds, *k.breakSeconds, 1.0);
            EXPECT_EQ(recorded->wasCompleted, k.counted);
            EXPECT_EQ(state().showReflectionPrompt(), k.counted);
        }

        // The next prompt comes.
        RecoveryModalWindow* next = showFullScreenPrompt();
        ASSERT_NE(next, nullptr);
        EXPECT_TRUE(eventually([&] { return next->presentationAccepted(); }));
        controller.dismiss();
        ASSERT_TRUE(eventually([&] {
            scheduler.advance(RecoveryModalWindow::fadeDuration + 0.001);
            return !controller.hasModal();
        }));
        if (state().showReflectionPrompt())
            state().submitReflection(ReflectionOutcome::better);
    }
}

}
