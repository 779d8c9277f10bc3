/*
 * Drives the real InterruptWindowController through a started AppState, using fake banner and
 * full-screen windows, a fake menu bar host and a fake window factory. Each fake window writes
 * into a shared record, so a test can still read it after the controller has dropped the window.
 * Tests run the event queue to reach the turn where windows are made. They also fire the
 * full-screen window's success, failure, close and fade callbacks by hand. The checks cover when
 * windows appear, the fallback to the banner, settling a prompt exactly once, and balanced menu
 * bar suppression.
 */
#include "app/AppState.h"
#include "persistence/ModelContext.h"
#include "persistence/StoredMetrics.h"
#include "persistence/StoredPassedPrompt.h"
#include "recovery/InterruptMenuBarHost.h"
#include "recovery/InterruptWindowController.h"
#include "recovery/InterruptWindows.h"
#include "support/AppStateRig.h"
#include "support/LogCapture.h"
#include "support/QtPrinters.h"

#include <QApplication>
#include <QKeyEvent>
#include <QScreen>
#include <QWidget>
#include <gtest/gtest.h>

namespace {

// Counts each popover call so tests can check that begin and end stay balanced. anchor stands for
// the status item; setting it to nullopt means the banner has nothing to sit under.
class FakeMenuBarHost final : public InterruptMenuBarHost {
public:
    void closePopover() override { ++closes; }
    void beginPopoverSuppression() override { ++begins; }
    void endPopoverSuppression() override { ++ends; }
    void resetPopoverSuppression() override { ++resets; }
    std::optional<QRect> statusItemAnchor() const override { return anchor; }

    int closes { 0 };
    int begins { 0 };
    int ends { 0 };
    int resets { 0 };
    std::optional<QRect> anchor { QRect(1000, 0, 24, 24) };
};

// What happened to one window; kept by the test after the controller has dropped the window.
struct BannerRecord {
    bool visible { false };
    bool closed { false };
    bool notifiedClose { false };
    bool destroyed { false };
    // Each showUnder appends a size, so a prompt updated in place shows up as a second entry.
    std::vector<QSizeF> shownSizes;
    std::vector<QSizeF> resizes;
    // Entries are QPointers, so a hosted view that has been deleted reads as null.
    std::vector<QPointer<QWidget>> hosted;
};

class FakeBanner final : public InterruptBannerWindow {
public:
    explicit FakeBanner(std::shared_ptr<BannerRecord> record)
        : m_record(std::move(record))
    {
    }
    // The controller may delete the window later, so tests check this flag only after running the
    // queue.
    ~FakeBanner() override { m_record->destroyed = true; }

    void setOnClose(std::function<void()> onClose) override { m_onClose = std::move(onClose); }
    void setHostedView(QWidget* view) override { m_record->hosted.emplace_back(view); }
    void showUnder(std::optional<QRect>, QSizeF size) override
    {
        m_record->visible = true;
        m_record->shownSizes.push_back(size);
    }
    void resize(std::optional<QRect>, QSizeF size) override { m_record->resizes.push_back(size); }
    bool isVisible() const override { return m_record->visible; }
    void close() override
    {
        // A second close does nothing, which keeps the close callback from running twice.
        if (m_record->closed)
            return;
        m_record->closed = true;
        m_record->visible = false;
        // The callback is cleared before it runs, so a close made from inside onClose returns
        // early. notifiedClose is set only when there was a callback.
        if (std::function<void()> onClose = std::exchange(m_onClose, nullptr)) {
            m_record->notifiedClose = true;
            onClose();
        }
    }
    void closeWithoutNotifying() override
    {
        // Dropping the callback first makes close mark the window closed while notifiedClose stays
        // false, which is how tests tell a replacement from a settlement.
        m_onClose = nullptr;
        close();
    }

private:
    std::shared_ptr<BannerRecord> m_record;
    std::function<void()> m_onClose;
};

struct ModalRecord {
    bool visible { false };
    bool effectivelyVisible { false };
    bool preparedForDismissal { false };
    bool tornDown { false };
    int presentations { 0 };
    // The handlers are kept here, not called, so a test can report success, failure or a close
    // request at the moment it chooses.
    std::function<void()> onSucceeded;
    std::function<void()> onFailed;
    std::function<void()> onCloseRequested;
    std::function<void()> fadeCompletion;
    QPointer<QWidget> hosted;
    QWidget* widget { nullptr };
};

class FakeModal final : public InterruptModalWindow {
public:
    explicit FakeModal(std::shared_ptr<ModalRecord> record)
        : m_record(std::move(record))
    {
    }

    void setPresentationHandlers(std::function<void()> onSucceeded, std::function<void()> onFailed) override
    {
        m_record->onSucceeded = std::move(onSucceeded);
        m_record->onFailed = std::move(onFailed);
    }
    void setOnCloseRequested(std::function<void()> onCloseRequested) override
    {
        m_record->onCloseRequested = std::move(onCloseRequested);
    }
    void installHostedView(QWidget* view, QSizeF) override { m_record->hosted = view; }
    void beginPresentation() override
    {
        m_record->visible = true;
        ++m_record->presentations;
    }
    void resizeHostedView(QSizeF) override { }
    bool isVisible() const override { return m_record->visible; }
    bool isEffectivelyVisible() const override { return m_record->effectivelyVisible; }
    void prepareForDismissal() override { m_record->preparedForDismissal = true; }
    // The completion is only stored, so a test can act during the fade and then finish it with
    // fadeCompletion().
    void fadeOut(std::function<void()> completion) override { m_record->fadeCompletion = std::move(completion); }
    void teardown() override
    {
        m_record->tornDown = true;
        m_record->visible = false;
    }
    QWidget* widget() override { return m_record->widget; }

private:
    std::shared_ptr<ModalRecord> m_record;
};

class FakeWindowFactory final : public InterruptWindowFactory {
public:
    std::unique_ptr<InterruptBannerWindow> makeBanner() override
    {
        banners.push_back(std::make_shared<BannerRecord>());
        return std::make_unique<FakeBanner>(banners.back());
    }
    std::unique_ptr<InterruptModalWindow> makeModal(QScreen*) override
    {
        // Returning null stands for a full-screen window that cannot be made; each window that is
        // made gets a fresh record, appended in creation order.
        if (!canMakeModal)
            return nullptr;
        modals.push_back(std::make_shared<ModalRecord>());
        modals.back()->widget = modalWidget;
        return std::make_unique<FakeModal>(modals.back());
    }

    bool canMakeModal { true };
    QWidget* modalWidget { nullptr };
    std::vector<std::shared_ptr<BannerRecord>> banners;
    std::vector<std::shared_ptr<ModalRecord>> modals;
};

RecoveryPrompt promptOf(RecoveryTriggerLevel level)
{
    // Each prompt gets a fresh random id, so tests can tell successive prompts apart.
    return RecoveryPrompt { QUuid::createUuid(), level, QStringLiteral("Time to move"),
        QStringLiteral("You've been at it a while."), RecoveryType::walk, 600, {}, std::nullopt };
}

// Runs what the controller queued for its later turns.
void runMainQueue()
{
    // Four passes reach work the controller queues from work it already queued.
    for (int i = 0; i < 4; ++i)
        QCoreApplication::processEvents();
}

// A started AppState whose prompt window is the real controller over fake windows.
struct ControllerRig {
    ControllerRig()
    {
        rig.windowPresenter = &controller;
        rig.start();
    }

    void deliver(const RecoveryPrompt& next)
    {
        prompt = next;
        RecoveryService& recovery = state().recoveryService();
        // Imitates the service's delivery: mark the level as triggered, set the active prompt,
        // report the delivery, then sync so AppState presents through the controller.
        recovery.triggeredLevels.insert(static_cast<int>(next.level));
        recovery.activePrompt = next;
        recovery.onPromptDelivered(next);
        state().syncRecoveryState();
    }

    AppState& state() { return *rig.state; }
    const StoredMetrics& metrics() { return *state().metricsService().cached(); }
    size_t passedPromptRows()
    {
        auto rows = rig.store.context().fetch<StoredPassedPrompt>();
        // A failed fetch counts as zero rows.
        return rows ? rows->size() : 0;
    }

    FakeMenuBarHost menuBar;
    FakeWindowFactory windows;
    FakeApplication application;
    FakeDockVisibility dock;
    // The screen a full-screen window covers; none makes it fall back to the banner.
    QScreen* screen { QGuiApplication::primaryScreen() };
    // The screen lambda reads screen at each call, so a test can set it to null after
    // construction. The controller is declared before rig, so it is built before the AppStateRig
    // that points at it and destroyed after it.
    InterruptWindowController controller { InterruptWindowController::Services {
        menuBar, windows, application, dock, nullptr, [this] { return screen; } } };
    AppStateRig rig;
    RecoveryPrompt prompt;
};

}

TEST(InterruptWindowControllerTest, BannerShowsOnTheSecondTurnAndASameStylePromptUpdatesItInPlace)
{
    ControllerRig c;
    LogCapture log("com.sorvane.app.Session");
    c.deliver(promptOf(RecoveryTriggerLevel::light));
    // The popover is closed and suppression begun inside present(), and the delivery is counted,
    // yet no window exists until the queue runs.
    EXPECT_EQ(c.menuBar.closes, 1);
    EXPECT_EQ(c.menuBar.begins, 1);
    EXPECT_TRUE(c.windows.banners.empty()) << "nothing shows inside present()";
    EXPECT_EQ(c.metrics().promptsDelivered, 1) << "counted before any window shows";

    runMainQueue();
    ASSERT_EQ(c.windows.banners.size(), 1u);
    const std::shared_ptr<BannerRecord> banner = c.windows.banners[0];
    EXPECT_TRUE(c.controller.isPresenting());
    EXPECT_EQ(banner->shownSizes, std::vector<QSizeF> { QSizeF(360, 216) });
    const QPointer<QWidget> first = c.controller.hostedView();

    // A recommended prompt is also banner style, so it reuses the panel: new hosted content, shown
    // a second time, and still only one level of suppression. The log has one visible line per
    // level but a banner line only for the first.
    c.deliver(promptOf(RecoveryTriggerLevel::recommended));
    runMainQueue();
    EXPECT_EQ(c.windows.banners.size(), 1u) << "no second window";
    EXPECT_EQ(banner->hosted.size(), 2u) << "the new content went into the same panel";
    EXPECT_NE(c.controller.hostedView(), first.data());
    EXPECT_EQ(banner->shownSizes.size(), 2u) << "shown again in place";
    EXPECT_EQ(c.menuBar.begins, 1) << "one level of suppression for the whole run";
    EXPECT_EQ(c.metrics().promptsDelivered, 2);
    EXPECT_EQ(c.controller.currentPrompt()->id, c.prompt.id);
    EXPECT_EQ(log.messages().count(QStringLiteral("Interrupt outcome=visible level=1")), 1);
    EXPECT_EQ(log.messages().count(QStringLiteral("Interrupt outcome=visible level=2")), 1);
    EXPECT_EQ(log.messages().count(QStringLiteral("Interrupt outcome=banner level=1")), 1);
}

TEST(InterruptWindowControllerTest, FullScreenPromptFallsBackToTheBanner)
{
    struct Case {
        const char* name;
        bool canMakeModal;
        bool modalFails;
        bool hasStatusItem;
        bool bannerShown;
    };
    const Case cases[] = {
        { "no full-screen window can be made", false, false, true, true },
        { "no screen", true, false, true, true },
        { "the full-screen window reports failure", true, true, true, true },
        { "and without a status item nothing shows", true, true, false, false },
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        ControllerRig c;
        LogCapture log("com.sorvane.app.Session");
        c.windows.canMakeModal = k.canMakeModal;
        // The "no screen" case is the only one that clears the screen. The first case keeps the
        // screen but the factory returns null, and the failure cases make a modal and then report
        // failure.
        if (!k.modalFails && k.canMakeModal)
            c.screen = nullptr;
        c.menuBar.anchor = k.hasStatusItem ? std::optional(QRect(1000, 0, 24, 24)) : std::nullopt;
        // The sound list is cleared so that exactly one alert from this delivery is counted.
        c.rig.sounds.played.clear();
        c.deliver(promptOf(RecoveryTriggerLevel::immersive));
        runMainQueue();
        if (k.modalFails) {
            ASSERT_EQ(c.windows.modals.size(), 1u);
            EXPECT_EQ(c.windows.modals[0]->presentations, 1);
            // Failure tears the full-screen window down, and the banner appears only on a later
            // turn.
            c.windows.modals[0]->onFailed();
            EXPECT_TRUE(c.windows.modals[0]->tornDown);
            runMainQueue();
        }
        ASSERT_EQ(c.windows.banners.size(), k.bannerShown ? 1u : 0u);
        if (k.bannerShown) {
            EXPECT_EQ(c.windows.banners[0]->shownSizes, std::vector<QSizeF> { QSizeF(360, 216) });
            EXPECT_EQ(c.windows.banners[0]->hosted.back(), c.controller.hostedView());
            EXPECT_TRUE(log.messages().contains(QStringLiteral("Interrupt outcome=banner_fallback level=4")));
            EXPECT_TRUE(c.state().activePrompt().has_value());
            ASSERT_EQ(c.rig.sounds.played.size(), 1u) << "the full-screen prompt's alert sound still plays";
            EXPECT_EQ(c.controller.currentPresentation()->style, InterruptPresentationStyle::banner);
        } else {
            // With neither window available, the prompt is abandoned, suppression is ended and
            // reset, and a notification is delivered instead.
            EXPECT_TRUE(log.messages().contains(QStringLiteral("Interrupt outcome=failed level=4")));
            EXPECT_FALSE(c.state().activePrompt().has_value()) << "abandoned";
            EXPECT_EQ(c.menuBar.ends, 1);
            EXPECT_GE(c.menuBar.resets, 1);
            EXPECT_EQ(c.rig.notifications.delivered.size(), 1u) << "the notification takes its place";
        }
    }
}

TEST(InterruptWindowControllerTest, DismissBeforeTheShowingTurnShowsNothing)
{
    ControllerRig c;
    bool handlerRan = false;
    c.controller.present(
        promptOf(RecoveryTriggerLevel::light),
        InterruptPresentation::forLevel(RecoveryTriggerLevel::light, std::nullopt), c.state(),
        [&] { handlerRan = true; }, [&] { handlerRan = true; });
    // Dismissing before the showing turn ends and resets suppression at once; afterwards, no
    // banner is made and neither handler runs.
    c.controller.dismiss();
    EXPECT_EQ(c.menuBar.ends, 1);
    EXPECT_EQ(c.menuBar.resets, 1);
    runMainQueue();
    EXPECT_TRUE(c.windows.banners.empty());
    EXPECT_FALSE(handlerRan);
    ASSERT_FALSE(c.application.policies.empty());
    EXPECT_EQ(c.application.policies.back(), ActivationPolicy::regular) << "restored from the Dock preference";

    // Once torn down, a second dismiss must not end suppression again.
    c.controller.dismiss();
    EXPECT_EQ(c.menuBar.ends, 1) << "nothing more once torn down";
}

TEST(InterruptWindowControllerTest, DismissDuringTheFullScreenFadeSettlesOnce)
{
    ControllerRig c;
    // A high-priority prompt goes to the full-screen window; the test marks it visible and reports
    // success by hand.
    c.deliver(promptOf(RecoveryTriggerLevel::highPriority));
    runMainQueue();
    ASSERT_EQ(c.windows.modals.size(), 1u);
    const std::shared_ptr<ModalRecord> modal = c.windows.modals[0];
    modal->effectivelyVisible = true;
    modal->onSucceeded();
    EXPECT_TRUE(c.controller.isPresenting());

    // Dismissing prepares the window and starts a fade that the test holds open. A repeated
    // dismiss and AppState's own dismissal during the fade must count one dismissal and write one
    // passed row.
    c.controller.dismiss();
    EXPECT_TRUE(modal->preparedForDismissal);
    ASSERT_TRUE(modal->fadeCompletion);
    c.controller.dismiss();
    c.state().dismissPromptAndCloseInterrupt();
    EXPECT_EQ(c.metrics().promptsDismissed, 1);
    EXPECT_EQ(c.passedPromptRows(), 1u);

    // Finishing the fade tears the window down without counting again, and suppression ends once.
    modal->fadeCompletion();
    EXPECT_TRUE(modal->tornDown);
    EXPECT_EQ(c.metrics().promptsDismissed, 1) << "the fade's end finds the prompt settled";
    EXPECT_EQ(c.passedPromptRows(), 1u);
    EXPECT_EQ(c.menuBar.ends, 1);
}

TEST(InterruptWindowControllerTest, ClosingTheWindowSettlesTheOpenPromptOnce)
{
    struct Case {
        const char* name;
        std::function<void(ControllerRig&)> close;
        int snoozes;
        int dismissals;
        size_t passedRows;
    };
    // Each row pairs a way of closing with expected counts: Later counts a snooze and writes no
    // passed row, while the two dismissals count one dismissal and write one row.
    const Case cases[] = {
        { "Later on the banner", [](ControllerRig& c) { c.state().snoozePrompt(); }, 1, 0, 0u },
        { "the banner's close request", [](ControllerRig& c) { c.controller.dismiss(); }, 0, 1, 1u },
        { "dismissal from AppState", [](ControllerRig& c) { c.state().dismissPromptAndCloseInterrupt(); }, 0, 1, 1u },
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        ControllerRig c;
        c.deliver(promptOf(RecoveryTriggerLevel::recommended));
        runMainQueue();
        ASSERT_EQ(c.windows.banners.size(), 1u);
        k.close(c);
        EXPECT_TRUE(c.windows.banners[0]->closed);
        // Every path puts the prompt off once on the service, whichever metric it counts.
        EXPECT_EQ(c.state().recoveryService().snoozeCount, 1) << "put off once, either way";
        EXPECT_EQ(c.metrics().promptsSnoozed, k.snoozes);
        EXPECT_EQ(c.metrics().promptsDismissed, k.dismissals);
        EXPECT_EQ(c.passedPromptRows(), k.passedRows);
        EXPECT_FALSE(c.state().activePrompt().has_value());
        EXPECT_EQ(c.menuBar.ends, 1);
        // The banner is closed at once but destroyed only on a later turn, after which the
        // controller hosts nothing.
        runMainQueue();
        EXPECT_TRUE(c.windows.banners[0]->destroyed);
        EXPECT_FALSE(c.controller.hostedView());
    }
}

TEST(InterruptWindowControllerTest, ClosingTheBannerDuringItsBreakEndsTheBreak)
{
    ControllerRig c;
    c.deliver(promptOf(RecoveryTriggerLevel::recommended));
    runMainQueue();
    c.state().acceptPrompt();
    ASSERT_TRUE(c.state().activeRecovery().has_value());
    // Asking for the recovery size resizes the same banner to the recommended level's recovery
    // size for this screen.
    c.controller.applySize(c.controller.currentPresentation()->recoverySize);
    const QSizeF recoverySize
        = InterruptPresentation::forLevel(RecoveryTriggerLevel::recommended, QSizeF(c.screen->geometry().size()))
              .recoverySize;
    EXPECT_EQ(c.windows.banners[0]->resizes, std::vector<QSizeF> { recoverySize });

    // Closing the banner during the break ends the break and does not count as a dismissed prompt.
    c.controller.dismiss();
    EXPECT_FALSE(c.state().activeRecovery().has_value());
    EXPECT_EQ(c.metrics().promptsDismissed, 0);
}

TEST(InterruptWindowControllerTest, ANewPromptOfTheOtherStyleReplacesTheWindowWithoutSettlingTheOld)
{
    ControllerRig c;
    c.deliver(promptOf(RecoveryTriggerLevel::light));
    runMainQueue();
    ASSERT_EQ(c.windows.banners.size(), 1u);

    // A full-screen prompt closes the banner without its callback, so the old prompt is not
    // settled. The full-screen window comes on the next turn, and suppression is not begun a
    // second time.
    c.deliver(promptOf(RecoveryTriggerLevel::immersive));
    EXPECT_TRUE(c.windows.banners[0]->closed);
    EXPECT_FALSE(c.windows.banners[0]->notifiedClose) << "the old prompt is not dismissed";
    runMainQueue();
    ASSERT_EQ(c.windows.modals.size(), 1u);
    EXPECT_EQ(c.metrics().promptsDismissed, 0);
    EXPECT_EQ(c.menuBar.begins, 1);

    // A full-screen window that has not shown yet is replaced too, not left behind.
    c.deliver(promptOf(RecoveryTriggerLevel::immersive));
    EXPECT_TRUE(c.windows.modals[0]->tornDown);
    runMainQueue();
    ASSERT_EQ(c.windows.modals.size(), 2u);
    // The replaced window's late report changes nothing.
    c.windows.modals[0]->onFailed();
    EXPECT_TRUE(c.windows.banners.size() == 1u);
}

TEST(InterruptWindowControllerTest, EscapeDismissesOnlyTheFullScreenPrompt)
{
    ControllerRig c;
    QWidget modalWidget;
    QWidget otherWindow;
    c.windows.modalWidget = &modalWidget;
    c.deliver(promptOf(RecoveryTriggerLevel::immersive));
    runMainQueue();
    ASSERT_EQ(c.windows.modals.size(), 1u);
    // The test marks the full-screen window as on screen before sending Escape.
    c.windows.modals[0]->effectivelyVisible = true;

    QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    // Escape sent to another window is ignored; only Escape sent to the full-screen window's
    // widget starts the dismissal.
    QApplication::sendEvent(&otherWindow, &escape);
    runMainQueue();
    EXPECT_FALSE(c.windows.modals[0]->preparedForDismissal);

    QApplication::sendEvent(&modalWidget, &escape);
    runMainQueue();
    EXPECT_TRUE(c.windows.modals[0]->preparedForDismissal);
}

TEST(InterruptWindowControllerTest, TheWindowManagersCloseOfTheFullScreenWindowSettlesThePrompt)
{
    ControllerRig c;
    c.deliver(promptOf(RecoveryTriggerLevel::immersive));
    runMainQueue();
    ASSERT_EQ(c.windows.modals.size(), 1u);
    const std::shared_ptr<ModalRecord> modal = c.windows.modals[0];
    modal->effectivelyVisible = true;
    modal->onSucceeded();
    ASSERT_TRUE(modal->onCloseRequested);

    // A close request from the window manager takes the same fade path as dismiss; once the fade
    // ends, the prompt counts as dismissed, is cleared, and suppression ends once.
    modal->onCloseRequested();
    EXPECT_TRUE(modal->preparedForDismissal);
    ASSERT_TRUE(modal->fadeCompletion);
    modal->fadeCompletion();
    EXPECT_TRUE(modal->tornDown);
    EXPECT_EQ(c.metrics().promptsDismissed, 1);
    EXPECT_FALSE(c.state().activePrompt().has_value());
    EXPECT_EQ(c.menuBar.ends, 1);
}
