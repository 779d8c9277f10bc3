/*
 * Checks RecoveryInterruptView against a started AppStateRig whose active prompt is a light test
 * prompt. The view shows a card in banner style or a hero in modal style. When the prompt is
 * accepted, it switches to a session view. It reports dismissal and resize requests through
 * callbacks, which the fixture counts and records. Several tests run the event queue because the
 * view defers its resize request to a later turn, and they check that nothing is asked before that
 * turn.
 */
#include "RecoveryTestPrompts.h"
#include "recovery/PromptButton.h"
#include "recovery/RecoveryInterruptView.h"
#include "recovery/RecoveryPromptCard.h"
#include "recovery/RecoveryPromptHero.h"
#include "recovery/RecoverySessionView.h"
#include "support/AppStateRig.h"
#include "support/FakeMonitoredAppIconProvider.h"

#include <QApplication>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// Two passes through the event queue: what the main-queue helper needs to run deferred work.
void runMainQueue()
{
    // Each processEvents call handles what was posted before it, so work that posts further work
    // needs the later passes.
    for (int pass = 0; pass < 3; ++pass)
        QCoreApplication::processEvents();
}

class InterruptViewTest : public ::testing::Test {
protected:
    // The prompt is set on the recovery service and then synced, so AppState already reports it as
    // active before any view is built.
    void SetUp() override
    {
        rig.start();
        prompt = RecoveryTestPrompts::make(RecoveryTriggerLevel::light);
        rig.state->recoveryService().activePrompt = prompt;
        rig.state->syncRecoveryState();
    }

    std::unique_ptr<RecoveryInterruptView> makeView(InterruptPresentationStyle style)
    {
        // Banner style takes the light level's sizes and modal style the immersive level's, both
        // for a 1440×900 screen.
        const InterruptPresentation presentation = InterruptPresentation::forLevel(
            style == InterruptPresentationStyle::banner ? RecoveryTriggerLevel::light : RecoveryTriggerLevel::immersive,
            QSizeF(1440, 900));
        auto view = std::make_unique<RecoveryInterruptView>(
            *rig.state, prompt, style, presentation.promptSize, presentation.recoverySize,
            [this] { ++dismissRequests; }, [this](QSizeF size) { resizeRequests.push_back(size); }, nullptr, &icons);
        // The view is shown at its size hint so its buttons have geometry for the simulated
        // clicks.
        view->resize(view->sizeHint());
        view->show();
        return view;
    }

    AppStateRig rig;
    FakeMonitoredAppIconProvider icons;
    RecoveryPrompt prompt;
    int dismissRequests { 0 };
    std::vector<QSizeF> resizeRequests;
};

TEST_F(InterruptViewTest, BannerShowsTheCardAndModalTheHero)
{
    auto banner = makeView(InterruptPresentationStyle::banner);
    EXPECT_TRUE(qobject_cast<RecoveryPromptCard*>(banner->content()));
    // The banner card is 360×216 with radius 14; the modal hero is 620×480 with radius 20.
    EXPECT_EQ(banner->content()->size(), QSize(360, 216));
    EXPECT_DOUBLE_EQ(banner->cornerRadius(), 14);
    auto modal = makeView(InterruptPresentationStyle::modal);
    EXPECT_TRUE(qobject_cast<RecoveryPromptHero*>(modal->content()));
    EXPECT_EQ(modal->content()->size(), QSize(620, 480));
    EXPECT_DOUBLE_EQ(modal->cornerRadius(), 20);
}

TEST_F(InterruptViewTest, AcceptSwitchesToTheRecoveryAndAsksOnceForItsSizeOneTurnLater)
{
    auto view = makeView(InterruptPresentationStyle::banner);
    auto* card = qobject_cast<RecoveryPromptCard*>(view->content());
    ASSERT_TRUE(card);
    QTest::mouseClick(card->acceptButton(), Qt::LeftButton, {}, card->acceptButton()->rect().center());

    EXPECT_TRUE(rig.state->activeRecovery());
    EXPECT_FALSE(rig.state->activePrompt());
    EXPECT_EQ(view->phase(), RecoveryInterruptView::Phase::recovery);
    EXPECT_TRUE(qobject_cast<RecoverySessionView*>(view->content()));
    // Accepting swaps the content at once but does not yet ask for a size; the single request,
    // 360×520, comes after the queue has run.
    EXPECT_TRUE(resizeRequests.empty());
    runMainQueue();
    ASSERT_EQ(resizeRequests.size(), 1U);
    EXPECT_EQ(resizeRequests.front(), QSizeF(360, 520));
    EXPECT_EQ(view->sizeHint(), QSize(360, 520));
    EXPECT_EQ(dismissRequests, 0);
}

TEST_F(InterruptViewTest, TheEndOfTheBreakAsksOnceForDismissal)
{
    auto view = makeView(InterruptPresentationStyle::modal);
    rig.state->acceptPrompt();
    runMainQueue();
    ASSERT_EQ(view->phase(), RecoveryInterruptView::Phase::recovery);
    // Ending the break asks for dismissal at once. The later sync and queue run must not ask
    // again, and the only resize stays the one from accepting.
    rig.state->endRecovery(true);
    EXPECT_EQ(dismissRequests, 1);
    rig.state->syncRecoveryState();
    runMainQueue();
    EXPECT_EQ(dismissRequests, 1);
    EXPECT_EQ(resizeRequests.size(), 1U);
}

TEST_F(InterruptViewTest, APromptClearedWithoutABreakAsksNothing)
{
    auto view = makeView(InterruptPresentationStyle::banner);
    // Clearing the prompt without accepting leaves the view in its prompt phase and makes no
    // request.
    rig.state->dismissPrompt();
    runMainQueue();
    EXPECT_EQ(view->phase(), RecoveryInterruptView::Phase::prompt);
    EXPECT_EQ(dismissRequests, 0);
    EXPECT_TRUE(resizeRequests.empty());
}

TEST_F(InterruptViewTest, ABreakAlreadyRunningWhenTheViewAppearsShowsAtOnce)
{
    // The prompt is accepted before the view exists, so the view starts in the recovery phase and
    // still asks once, for the modal recovery size 620×640.
    rig.state->acceptPrompt();
    auto view = makeView(InterruptPresentationStyle::modal);
    EXPECT_EQ(view->phase(), RecoveryInterruptView::Phase::recovery);
    runMainQueue();
    ASSERT_EQ(resizeRequests.size(), 1U);
    EXPECT_EQ(resizeRequests.front(), QSizeF(620, 640));
}

TEST_F(InterruptViewTest, LaterSnoozesAndCloseOnlyAsksTheWindow)
{
    auto view = makeView(InterruptPresentationStyle::banner);
    auto* card = qobject_cast<RecoveryPromptCard*>(view->content());
    // The close button only asks the window to go away, so the prompt stays active.
    QTest::mouseClick(card->closeButton(), Qt::LeftButton, {}, card->closeButton()->rect().center());
    EXPECT_EQ(dismissRequests, 1);
    EXPECT_TRUE(rig.state->activePrompt());

    const int dismissalsBefore = rig.presenter.dismissCount;
    // Later clears the prompt through the presenter, which counts one dismissal, while the view
    // itself stays in its prompt phase.
    QTest::mouseClick(card->laterButton(), Qt::LeftButton, {}, card->laterButton()->rect().center());
    EXPECT_FALSE(rig.state->activePrompt());
    EXPECT_EQ(rig.presenter.dismissCount, dismissalsBefore + 1);
    EXPECT_EQ(view->phase(), RecoveryInterruptView::Phase::prompt);
}

}
