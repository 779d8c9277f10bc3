// The prompt windows as a user meets them: the real window factory and the real hosted content on a real
// X server (a private Xvfb with openbox, scripts/test), driven with xdotool and the window manager.

#include "RecoveryTestPrompts.h"
#include "persistence/ModelContext.h"
#include "persistence/StoredMetrics.h"
#include "persistence/StoredPassedPrompt.h"
#include "persistence/StoredRecoverySession.h"
#include "platform/ToolkitX11.h"
#include "platform/X11FloatingWindowHints.h"
#include "platform/X11ModalWindowSystem.h"
#include "recovery/InterruptMenuBarHost.h"
#include "recovery/InterruptWindowController.h"
#include "recovery/PromptButton.h"
#include "recovery/RecoveryInterruptView.h"
#include "recovery/RecoveryModalWindow.h"
#include "recovery/RecoveryPromptCard.h"
#include "recovery/RecoveryWindowFactory.h"
#include "support/AppStateRig.h"
#include "support/FakePermissionsServices.h"

#include <QDir>
#include <QGuiApplication>
#include <QProcess>
#include <QScreen>
#include <QTest>
#include <QWindow>
#include <algorithm>
#include <functional>
#include <gtest/gtest.h>
#include <optional>
#include <xcb/xcb.h>

namespace {

// Asks the window manager to close the window, as its close button or Alt+F4 does: it sends the client
// WM_DELETE_WINDOW.
void closeThroughWindowManager(const QWidget& window)
{
    xcb_client_message_event_t message {};
    message.response_type = XCB_CLIENT_MESSAGE;
    message.format = 32;
    xcb_connection_t* connection = toolkitX11Connection();
    message.window = xcb_window_t(window.winId());
    message.type = internX11Atom(connection, "_NET_CLOSE_WINDOW");
    message.data.data32[0] = XCB_CURRENT_TIME;
    message.data.data32[1] = 2; // a pager or taskbar: the user's own request
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
    xcb_send_event(connection, 0, root, XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY | XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT,
        reinterpret_cast<const char*>(&message));
    xcb_flush(connection);
}

bool clickAt(QPoint at)
{
    return QProcess::execute(QStringLiteral("xdotool"),
               { QStringLiteral("mousemove"), QString::number(at.x()), QString::number(at.y()), QStringLiteral("click"),
                   QStringLiteral("1") })
        == 0;
}

// QTRY_* would report to QtTest, not to this test: wait with the event loop running instead.
bool eventually(const std::function<bool()>& condition)
{
    return QTest::qWaitFor(condition, 5000);
}

// The status item's side of the controller: its anchor at the top-right of the screen, and the depth of
// popover suppression the controller holds.
class MenuBarHost final : public InterruptMenuBarHost {
public:
    void closePopover() override { }
    void beginPopoverSuppression() override { ++depth; }
    void endPopoverSuppression() override { --depth; }
    void resetPopoverSuppression() override { }
    std::optional<QRect> statusItemAnchor() const override { return anchor; }

    int depth { 0 };
    std::optional<QRect> anchor;
};

// AppState with the production controller, window factory, X11 window system and interrupt view.
class InterruptWindowX11Test : public testing::Test {
protected:
    void SetUp() override
    {
        if (QGuiApplication::platformName() != QStringLiteral("xcb"))
            GTEST_SKIP() << "needs an X server";
        screen = QGuiApplication::primaryScreen();
        const QRect area = screen->availableGeometry();
        menuBar.anchor = QRect(area.right() - 40, area.top(), 24, 24);
        rig.windowPresenter = &controller;
        rig.start();
        // The pointer rests away from where the windows appear.
        QProcess::execute(QStringLiteral("xdotool"),
            { QStringLiteral("mousemove"), QString::number(area.center().x()), QString::number(area.bottom() - 5) });
    }

    void deliver(RecoveryTriggerLevel level)
    {
        RecoveryPrompt prompt = RecoveryTestPrompts::make(level);
        prompt.id = QUuid::createUuid();
        RecoveryService& recovery = state().recoveryService();
        recovery.triggeredLevels.insert(static_cast<int>(level));
        recovery.activePrompt = prompt;
        recovery.onPromptDelivered(prompt);
        state().syncRecoveryState();
    }

    RecoveryModalWindow* modalWindow() const
    {
        return controller.hostedView() ? qobject_cast<RecoveryModalWindow*>(controller.hostedView()->window())
                                       : nullptr;
    }

    // Shows the full-screen prompt and lets the window manager's answer decide; the fade ends at once.
    RecoveryModalWindow* showFullScreenPrompt()
    {
        deliver(RecoveryTriggerLevel::immersive);
        if (!eventually([&] { return modalWindow() && modalWindow()->isVisible(); }))
            return nullptr;
        RecoveryModalWindow* window = modalWindow();
        if (!QTest::qWaitForWindowExposed(window))
            return nullptr;
        scheduler.advance(RecoveryModalWindow::fadeDuration + 0.001);
        return window;
    }

    AppState& state() { return *rig.state; }
    const StoredMetrics& metrics() { return *state().metricsService().cached(); }
    template<typename Row> size_t rows()
    {
        auto fetched = rig.store.context().fetch<Row>();
        return fetched ? fetched->size() : 0;
    }

    static void saveShot(const QPixmap& shot, const QString& name)
    {
        const QString gallery = QCoreApplication::applicationDirPath() + QStringLiteral("/prompt-gallery");
        QDir().mkpath(gallery);
        EXPECT_TRUE(shot.save(gallery + QLatin1Char('/') + name));
    }

    QScreen* screen { nullptr };
    MenuBarHost menuBar;
    FakeApplication application;
    FakeDockVisibility dock;
    X11ModalWindowSystem system;
    X11FloatingWindowHints bannerHints;
    ManualDelayScheduler scheduler;
    RecoveryWindowFactory windows { RecoveryWindowFactory::Services { &bannerHints, system, scheduler } };
    InterruptWindowController controller { InterruptWindowController::Services {
        menuBar, windows, application, dock, &RecoveryWindowFactory::makeInterruptView } };
    AppStateRig rig;
};

TEST_F(InterruptWindowX11Test, ACoveredFullScreenPromptFallsBackToABannerWhoseButtonsWork)
{
    struct Case {
        const char* name;
        bool accept;
    };
    const Case cases[] = { { "Later", false }, { "accept", true } };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        const qint64 dismissedBefore = metrics().promptsDismissed;
        const qint64 snoozedBefore = metrics().promptsSnoozed;
        const qint64 acceptedBefore = metrics().promptsAccepted;

        // Another always-on-top window sits above the prompt and keeps the top.
        QWidget cover(nullptr, Qt::Window | Qt::WindowStaysOnTopHint);
        cover.setGeometry(QRect(screen->geometry().topLeft() + QPoint(40, 40), QSize(200, 200)));
        cover.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&cover));
        const auto takeTheTop = [&](RecoveryModalWindow* window) {
            cover.raise();
            cover.activateWindow();
            return eventually([&] { return !system.probe(*window->windowHandle()).topmostOrActive; });
        };

        deliver(RecoveryTriggerLevel::immersive);
        ASSERT_TRUE(eventually([&] { return modalWindow() && modalWindow()->isVisible(); }));
        RecoveryModalWindow* window = modalWindow();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
        EXPECT_EQ(menuBar.depth, 1);
        ASSERT_TRUE(takeTheTop(window));
        scheduler.advance(RecoveryModalWindow::fadeDuration + 0.001);
        ASSERT_TRUE(window->didAttemptSpatialRecovery());
        ASSERT_TRUE(takeTheTop(window));
        scheduler.advance(RecoveryModalWindow::watchdogDelay + 0.001);

        ASSERT_TRUE(controller.hasBanner());
        EXPECT_FALSE(controller.hasModal());
        auto* view = qobject_cast<RecoveryInterruptView*>(controller.hostedView());
        ASSERT_NE(view, nullptr);
        EXPECT_EQ(view->presentationStyle(), InterruptPresentationStyle::banner);
        auto* card = qobject_cast<RecoveryPromptCard*>(view->content());
        ASSERT_NE(card, nullptr) << "the banner shows the card, not the full-screen hero";
        QWidget* banner = view->window();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(banner));
        EXPECT_EQ(banner->size(), QSize(360, 216));
        EXPECT_TRUE(screen->geometry().contains(banner->frameGeometry()));
        EXPECT_EQ(QRect(card->mapTo(banner, QPoint(0, 0)), card->size()), banner->rect());
        for (QWidget* button : { static_cast<QWidget*>(card->acceptButton()),
                 static_cast<QWidget*>(card->laterButton()), static_cast<QWidget*>(card->closeButton()) }) {
            const QRect inBanner(button->mapTo(banner, QPoint(0, 0)), button->size());
            EXPECT_TRUE(banner->rect().contains(inBanner)) << button->metaObject()->className();
            EXPECT_TRUE(button->isVisible());
        }
        QTest::qWait(200);
        const QPixmap shot = banner->grab();
        // Full opacity: the card's backdrop is as dark and opaque in the middle as drawn.
        EXPECT_EQ(shot.toImage().pixelColor(shot.width() / 2, shot.height() - 4).alpha(), 255);
        saveShot(shot, QStringLiteral("fallback-banner-%1-xvfb.png").arg(QLatin1String(k.accept ? "accept" : "later")));

        PromptButton* button = k.accept ? card->acceptButton() : card->laterButton();
        ASSERT_TRUE(clickAt(button->mapToGlobal(button->rect().center())));
        if (!k.accept) {
            ASSERT_TRUE(eventually([&] { return !controller.hasBanner(); }));
            EXPECT_FALSE(state().activePrompt().has_value());
            EXPECT_EQ(metrics().promptsSnoozed, snoozedBefore + 1);
            EXPECT_EQ(metrics().promptsDismissed, dismissedBefore) << "settled once, as put off";
            EXPECT_EQ(menuBar.depth, 0) << "the popover is free again";
            continue;
        }

        ASSERT_TRUE(eventually([&] { return state().activeRecovery().has_value(); }));
        EXPECT_EQ(metrics().promptsAccepted, acceptedBefore + 1);
        const QSizeF recoverySize
            = InterruptPresentation::forLevel(RecoveryTriggerLevel::recommended, std::nullopt).recoverySize;
        ASSERT_TRUE(eventually([&] { return banner->size() == recoverySize.toSize(); }))
            << banner->width() << "x" << banner->height();
        EXPECT_TRUE(screen->geometry().contains(banner->frameGeometry()));
        EXPECT_EQ(view->phase(), RecoveryInterruptView::Phase::recovery);
        QTest::qWait(200);
        saveShot(banner->grab(), QStringLiteral("fallback-banner-break-xvfb.png"));
        EXPECT_EQ(menuBar.depth, 1);

        state().endRecovery(false, true);
        ASSERT_TRUE(eventually([&] { return !controller.hasBanner(); }));
        EXPECT_EQ(menuBar.depth, 0);
    }
}

TEST_F(InterruptWindowX11Test, TheWindowManagersCloseOfTheFullScreenPromptSettlesIt)
{
    struct Case {
        const char* name;
        // Seconds of a 600-second break run before the close; none: the prompt is still open.
        std::optional<double> breakSeconds;
        bool counted;
    };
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

        RecoveryModalWindow* window = showFullScreenPrompt();
        ASSERT_NE(window, nullptr);
        ASSERT_TRUE(eventually([&] { return window->presentationAccepted(); }));
        EXPECT_TRUE(controller.hasEscapeKeyMonitor());
        EXPECT_EQ(menuBar.depth, 1);
        if (k.breakSeconds) {
            state().acceptPrompt();
            ASSERT_TRUE(state().activeRecovery().has_value());
            // The break counts down one second per tick.
            for (int second = 0; second < int(*k.breakSeconds); ++second)
                rig.tick(1);
        }

        closeThroughWindowManager(*window);
        // The window fades out before it goes.
        ASSERT_TRUE(eventually([&] {
            scheduler.advance(RecoveryModalWindow::fadeDuration + 0.001);
            return !controller.hasModal();
        }));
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
            const auto& recorded = *std::max_element(sessions.begin(), sessions.end(),
                [](const auto& a, const auto& b) { return a->startedAt < b->startedAt; });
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
