#include "PopoverRig.h"
#include "design/AwarenessRing.h"
#include "design/PlainInteractiveButtonStyle.h"
#include "menubar/DashboardView.h"
#include "persistence/StoredMetrics.h"
#include "support/QtPrinters.h"

#include <QLabel>
#include <QLocale>
#include <gtest/gtest.h>

namespace {

// The dashboard alone over a started AppState, with the prompt card's actions caught.
struct DashboardRig {
    DashboardRig()
    {
        factory.promptCard
            = [this](const RecoveryPrompt&, PopoverContentFactory::PromptActions given, QWidget* parent) {
                  actions = std::move(given);
                  return new QWidget(parent);
              };
        rig.start();
        view = std::make_unique<DashboardView>(*rig.state, rig.clock, factory);
    }
    AppState& state() { return *rig.state; }
    const StoredMetrics& metrics() { return *state().metricsService().cached(); }
    RecoveryPrompt deliver(RecoveryType type) { return PopoverRig::deliverPrompt(state(), type, 300); }

    AppStateRig rig;
    PopoverContentFactory factory;
    PopoverContentFactory::PromptActions actions;
    std::unique_ptr<DashboardView> view;
};

}

TEST(DashboardTest, GridOrderAndTileLabels)
{
    DashboardRig d;
    ASSERT_EQ(DashboardView::recoveryTypes[0], RecoveryType::run);
    ASSERT_EQ(DashboardView::recoveryTypes[1], RecoveryType::walk);
    EXPECT_EQ(d.view->tile(RecoveryType::breathe)->accessibleName(), QStringLiteral("Start Breathe — 2 min"));
    d.view->resize(360, 478);
    d.view->show();
    PopoverRig::drainEvents();
    const int firstRowY = d.view->tile(RecoveryType::run)->y();
    EXPECT_EQ(d.view->tile(RecoveryType::walk)->y(), firstRowY);
    EXPECT_LT(d.view->tile(RecoveryType::run)->x(), d.view->tile(RecoveryType::walk)->x());
    EXPECT_GT(d.view->tile(RecoveryType::stretch)->y(), firstRowY);
}

TEST(DashboardTest, ATileWhileAPromptWaitsStartsItsBreakAndCountsNothing)
{
    DashboardRig d;
    d.deliver(RecoveryType::walk);
    ASSERT_NE(d.view->promptCard(), nullptr);
    d.view->tile(RecoveryType::eyes)->click();

    ASSERT_TRUE(d.state().activeRecovery());
    EXPECT_EQ(d.state().activeRecovery()->type, RecoveryType::eyes);
    EXPECT_EQ(d.state().activeRecovery()->total, 20) << "the type's default length";
    EXPECT_FALSE(d.state().activePrompt());
    EXPECT_EQ(d.metrics().promptsAccepted, 0);
    EXPECT_EQ(d.metrics().promptsSnoozed, 0);
    EXPECT_EQ(d.metrics().promptsDismissed, 0);
}

TEST(DashboardTest, CardActions)
{
    {
        SCOPED_TRACE("accept: the prompt's break starts and counts one acceptance");
        DashboardRig d;
        d.deliver(RecoveryType::stretch);
        d.actions.onAccept();
        ASSERT_TRUE(d.state().activeRecovery());
        EXPECT_EQ(d.state().activeRecovery()->type, RecoveryType::stretch);
        EXPECT_EQ(d.state().activeRecovery()->total, 300) << "the prompt's own length";
        EXPECT_EQ(d.metrics().promptsAccepted, 1);
        EXPECT_EQ(d.rig.presenter.dismissCount, 0) << "the prompt window is left alone";
        PopoverRig::drainEvents();
        EXPECT_EQ(d.view->promptCard(), nullptr);
    }
    {
        SCOPED_TRACE("later snoozes");
        DashboardRig d;
        d.deliver(RecoveryType::walk);
        d.actions.onLater();
        EXPECT_FALSE(d.state().activePrompt());
        EXPECT_EQ(d.metrics().promptsSnoozed, 1);
    }
    {
        SCOPED_TRACE("close dismisses and closes the prompt window");
        DashboardRig d;
        d.deliver(RecoveryType::walk);
        d.actions.onClose();
        EXPECT_FALSE(d.state().activePrompt());
        EXPECT_EQ(d.metrics().promptsDismissed, 1);
        EXPECT_GE(d.rig.presenter.dismissCount, 1);
    }
}

TEST(DashboardTest, PausedCardWordings)
{
    QLocale::setDefault(QLocale::c());
    const QDateTime until(QDate(2026, 3, 2), QTime(15, 45));
    EXPECT_EQ(DashboardView::pausedDetail(false, until), std::nullopt);
    EXPECT_EQ(
        DashboardView::pausedDetail(true, std::nullopt), QStringLiteral("Your session stays frozen until you resume."));
    EXPECT_EQ(DashboardView::pausedDetail(true, until), QStringLiteral("Resumes 15:45"))
        << "the short time, without seconds";

    DashboardRig d;
    EXPECT_TRUE(d.view->pausedCard()->isHidden());
    d.state().pauseMonitoring(d.rig.clock.now() + 3600, false);
    EXPECT_FALSE(d.view->pausedCard()->isHidden());
    EXPECT_TRUE(d.view->pausedDetailLabel()->text().startsWith(QStringLiteral("Resumes ")));
    d.view->resumeButton()->click();
    EXPECT_FALSE(d.state().isMonitoringPaused());
    EXPECT_TRUE(d.view->pausedCard()->isHidden());

    d.state().pauseMonitoring(std::nullopt, false);
    EXPECT_EQ(d.view->pausedDetailLabel()->text(), QStringLiteral("Your session stays frozen until you resume."));
}

TEST(DashboardTest, RingFollowsScoreAndLevel)
{
    DashboardRig d;
    EXPECT_EQ(d.view->titleLabel()->text(), d.state().dashboardTitle());
    EXPECT_EQ(d.view->ring()->loadLevel(), d.state().cognitiveLoad().level);
    EXPECT_DOUBLE_EQ(d.view->ring()->progress(), d.state().cognitiveLoad().score / 100.0);
}

TEST(DashboardTest, ShowingAgainOnAnotherDayShowsThatDay)
{
    DashboardRig d;
    d.view->show();
    const QString monday = d.view->dateHeader()->text();
    d.view->hide();
    d.rig.clock.advance(24 * 3600);
    d.view->show();
    EXPECT_NE(d.view->dateHeader()->text(), monday) << "kept built while hidden, the view reads the day again";
    EXPECT_EQ(d.view->dateHeader()->text(), QLocale().toString(QDate(2026, 3, 10), QStringLiteral("ddd, MMM d")));
}
