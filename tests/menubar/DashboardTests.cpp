/*
 * Exercises the dashboard view over a started AppState: the order and labels of the recovery
 * tiles, how tile clicks and the prompt card's accept, later and close actions change the active
 * recovery, the prompt and the stored metrics, the paused card, the load ring, the grouped
 * accessible element, the date header and its locale, and the prompt card's enter and leave
 * animation. Each test builds its own DashboardRig, whose card factory keeps the PromptActions the
 * view hands to the card, so a test can call them directly as the card's buttons would. Locale and
 * motion settings are process-wide, so each test that depends on them sets them itself.
 */
#include "PopoverRig.h"
#include "design/AwarenessRing.h"
#include "design/Environment.h"
#include "design/Formatters.h"
#include "design/ManualAnimationTime.h"
#include "design/MotionPreference.h"
#include "design/Palette.h"
#include "design/PlainInteractiveButtonStyle.h"
#include "history/TimelineWording.h"
#include "menubar/DashboardPromptSlot.h"
#include "menubar/DashboardView.h"
#include "model/L10n.h"
#include "persistence/StoredMetrics.h"
#include "support/QtPrinters.h"

#include <QAccessible>
#include <QElapsedTimer>
#include <QGraphicsOpacityEffect>
#include <QLabel>
#include <QLocale>
#include <QSet>
#include <gtest/gtest.h>

namespace {

// The dashboard alone over a started AppState, with the prompt card's actions caught.
struct DashboardRig {
    DashboardRig()
    {
        // The stub is set before the view is built, so the view sees it from its first prompt on;
        // it returns an empty widget, so no real card is needed.
        factory.promptCard
            = [this](const RecoveryPrompt&, PopoverContentFactory::PromptActions given, QWidget* parent) {
                  // Keeps only the latest actions; a later prompt overwrites the earlier ones.
                  actions = std::move(given);
                  return new QWidget(parent);
              };
        // Started before the view is constructed, because the constructor takes *rig.state and the
        // rig's clock.
        rig.start();
        view = std::make_unique<DashboardView>(*rig.state, rig.clock, factory);
    }
    AppState& state() { return *rig.state; }
    // Dereferences the cached value without a check, so it assumes the started rig has filled the
    // cache.
    const StoredMetrics& metrics() { return *state().metricsService().cached(); }
    // Every prompt delivered here has a length of 300, which CardActions reads back as the
    // accepted break's total.
    RecoveryPrompt deliver(RecoveryType type) { return PopoverRig::deliverPrompt(state(), type, 300); }

    AppStateRig rig;
    PopoverContentFactory factory;
    PopoverContentFactory::PromptActions actions;
    // Declared last, so it is destroyed first, before the factory and the rig it refers to.
    std::unique_ptr<DashboardView> view;
};

}

TEST(DashboardTest, GridOrderAndTileLabels)
{
    DashboardRig d;
    ASSERT_EQ(DashboardView::recoveryTypes[0], RecoveryType::run);
    ASSERT_EQ(DashboardView::recoveryTypes[1], RecoveryType::walk);
    EXPECT_EQ(d.view->tile(RecoveryType::breathe)->accessibleName(), QStringLiteral("Start Breathe — 2 min"));
    // Tile positions are only meaningful once the view has a size, is shown and has processed its
    // pending layout events.
    d.view->resize(360, 478);
    d.view->show();
    PopoverRig::drainEvents();
    const int firstRowY = d.view->tile(RecoveryType::run)->y();
    EXPECT_EQ(d.view->tile(RecoveryType::walk)->y(), firstRowY);
    EXPECT_LT(d.view->tile(RecoveryType::run)->x(), d.view->tile(RecoveryType::walk)->x());
    // Run and walk share the first row with run on the left; stretch sits on a lower row.
    EXPECT_GT(d.view->tile(RecoveryType::stretch)->y(), firstRowY);
}

TEST(DashboardTest, ATileWhileAPromptWaitsStartsItsBreakAndCountsNothing)
{
    DashboardRig d;
    d.deliver(RecoveryType::walk);
    ASSERT_NE(d.view->promptCard(), nullptr);
    // A tile clicked while the walk prompt waits is not an answer to that prompt: its own type
    // starts and no prompt counter moves.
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
        // Called directly, as the card's accept button would.
        d.actions.onAccept();
        ASSERT_TRUE(d.state().activeRecovery());
        EXPECT_EQ(d.state().activeRecovery()->type, RecoveryType::stretch);
        // The 300 from deliver wins over the stretch type's default length.
        EXPECT_EQ(d.state().activeRecovery()->total, 300) << "the prompt's own length";
        EXPECT_EQ(d.metrics().promptsAccepted, 1);
        EXPECT_EQ(d.rig.presenter.dismissCount, 0) << "the prompt window is left alone";
        // The card is only removed once events are processed, so it is checked after draining
        // them.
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
        // Only at least one dismissal of the presenter is required.
        EXPECT_GE(d.rig.presenter.dismissCount, 1);
    }
}

TEST(DashboardTest, PausedCardWordings)
{
    // The C locale pins the time format the expected strings rely on.
    L10n::setLocale(QLocale::c());
    const QDateTime until(QDate(2026, 3, 2), QTime(15, 45));
    // Without the paused flag there is no detail, even with an end time.
    EXPECT_EQ(DashboardView::pausedDetail(false, until), std::nullopt);
    EXPECT_EQ(
        DashboardView::pausedDetail(true, std::nullopt), QStringLiteral("Your session stays frozen until you resume."));
    EXPECT_EQ(DashboardView::pausedDetail(true, until), QStringLiteral("Resumes 15:45"))
        << "the short time, without seconds";

    DashboardRig d;
    EXPECT_TRUE(d.view->pausedCard()->isHidden());
    // A one-hour pause on the rig clock; only the "Resumes " prefix is checked, since the time
    // shown follows the clock.
    d.state().pauseMonitoring(d.rig.clock.now() + 3600, false);
    EXPECT_FALSE(d.view->pausedCard()->isHidden());
    EXPECT_TRUE(d.view->pausedDetailLabel()->text().startsWith(QStringLiteral("Resumes ")));
    d.view->resumeButton()->click();
    EXPECT_FALSE(d.state().isMonitoringPaused());
    EXPECT_TRUE(d.view->pausedCard()->isHidden());

    // An open-ended pause, with no end time, gives the frozen wording.
    d.state().pauseMonitoring(std::nullopt, false);
    EXPECT_EQ(d.view->pausedDetailLabel()->text(), QStringLiteral("Your session stays frozen until you resume."));
}

TEST(DashboardTest, RingFollowsScoreAndLevel)
{
    DashboardRig d;
    // No activity yet: the first evaluation scores nothing.
    d.rig.leave();
    d.rig.tick(1);
    ASSERT_EQ(d.state().cognitiveLoad().score, 0);
    EXPECT_DOUBLE_EQ(d.view->ring()->progress(), 0.0);
    EXPECT_EQ(d.view->ring()->tint(), Palette::color(CognitiveLoadLevel::fresh));

    // Hard work raises the load through every level up to a full score; the ring follows each step,
    // its tint by the level and never by the score.
    d.rig.work();
    // This pace raises the score to 100 within the loop's cap of 600 simulated minutes.
    d.rig.monitor->current.keyboardEventsPerMinute = 400;
    d.rig.monitor->current.mouseEventsPerMinute = 200;
    QSet<CognitiveLoadLevel> levelsSeen;
    // Stops as soon as the score reaches 100; the check after the loop catches a run that never
    // gets there.
    for (int minute = 0; minute < 600 && d.state().cognitiveLoad().score < 100; ++minute) {
        d.rig.tick(60);
        // Each minute then starts with no prompt waiting.
        if (d.state().activePrompt())
            d.state().dismissPrompt();
        const CognitiveLoadSnapshot& load = d.state().cognitiveLoad();
        SCOPED_TRACE(testing::Message() << "minute " << minute << ", score " << load.score);
        levelsSeen.insert(load.level);
        // Progress is the score over 100: a score of 45 gives 0.45.
        ASSERT_DOUBLE_EQ(d.view->ring()->progress(), load.score / 100.0);
        ASSERT_EQ(d.view->ring()->loadLevel(), load.level);
        ASSERT_EQ(d.view->ring()->tint(), Palette::color(load.level));
    }
    EXPECT_EQ(d.state().cognitiveLoad().score, 100);
    EXPECT_DOUBLE_EQ(d.view->ring()->progress(), 1.0);
    EXPECT_EQ(levelsSeen.size(), 4) << "fresh, focused, fatigued and overloaded were each shown";
}

TEST(DashboardTest, RingAndTextsAreOneAccessibleElement)
{
    DashboardRig d;
    QWidget* group = d.view->awarenessGroup();
    ASSERT_NE(group, nullptr);
    EXPECT_TRUE(group->isAncestorOf(d.view->ring()));
    EXPECT_TRUE(group->isAncestorOf(d.view->titleLabel()));
    EXPECT_TRUE(group->isAncestorOf(d.view->subtitleLabel()));
    QAccessibleInterface* element = QAccessible::queryAccessibleInterface(group);
    ASSERT_NE(element, nullptr);
    // The group's name is the title and the subtitle joined by one space.
    EXPECT_EQ(element->text(QAccessible::Name), d.state().dashboardTitle() + u' ' + d.state().dashboardSubtitle());
    EXPECT_EQ(element->childCount(), 0) << "the ring and the texts are not read one by one";
    EXPECT_TRUE(d.view->accessibleName().isEmpty()) << "the label belongs to the group, not to the whole tab";
}

TEST(DashboardTest, ShowingAgainOnAnotherDayShowsThatDay)
{
    DashboardRig d;
    d.view->show();
    const QString monday = d.view->dateHeader()->text();
    d.view->hide();
    // A whole day passes on the rig clock while the view is hidden, so the header must be read
    // again on showing, not only at construction.
    d.rig.clock.advance(24 * 3600);
    d.view->show();
    EXPECT_NE(d.view->dateHeader()->text(), monday) << "kept built while hidden, the view reads the day again";
    EXPECT_EQ(d.view->dateHeader()->text(), formatWeekdayMonthDay(QDate(2026, 3, 10)));
}

TEST(DashboardTest, ThePanelPaintedAsideWritesTheDateOnlyOnceShown)
{
    AppStateRig rig;
    rig.start();
    PopoverContentFactory factory;
    factory.promptCard = [](const RecoveryPrompt&, PopoverContentFactory::PromptActions, QWidget* parent) {
        return new QWidget(parent);
    };
    // Built for the prewarm: mounted while the panel is not on screen.
    rig.state->setIsPopoverContentMounted(true);
    DashboardView view(*rig.state, rig.clock, factory);
    view.show();
    // Taken while the header is still blank, to compare with its height once the date is written.
    const int height = view.dateHeader()->sizeHint().height();
    // trimmed() also accepts a header holding only whitespace.
    EXPECT_EQ(view.dateHeader()->text().trimmed(), QString());
    view.hide();
    rig.state->setIsPopoverContentMounted(false);
    // Still hidden when the load changes: the date keeps waiting.
    rig.state->setPopoverPanelVisible(false);
    EXPECT_EQ(view.dateHeader()->text().trimmed(), QString());

    // The date only appears once the panel is both visible and the view shown.
    rig.state->setPopoverPanelVisible(true);
    view.show();
    EXPECT_EQ(view.dateHeader()->text(), formatWeekdayMonthDay(rig.clock.now().toQDateTime().date()));
    EXPECT_EQ(view.dateHeader()->sizeHint().height(), height) << "the panel keeps its size";
}

TEST(DashboardTest, DateAndHistoryDayLabelsFollowTheLocaleOrder)
{
    // The expected texts follow each locale's own date pattern for weekday, month and day.
    struct Case {
        QLocale locale;
        QString monday; // Monday 9 March 2026
    };
    const Case cases[] = {
        { QLocale(QLocale::English, QLocale::UnitedStates), QStringLiteral("Mon, Mar 9") },
        { QLocale(QLocale::German, QLocale::Germany), QStringLiteral("Mo., 9. März") },
        { QLocale(QLocale::Japanese, QLocale::Japan), QStringLiteral("3月9日(月)") },
    };
    // The process default, restored after the loop.
    const QLocale systemDefault;
    for (const Case& c : cases) {
        SCOPED_TRACE(qPrintable(c.locale.name()));
        // The program's locale is the one source; the process default says something else.
        L10n::setLocale(c.locale);
        // The default is set to another locale than the case's, French for the German case and
        // German otherwise, so text built from QLocale's default would not match.
        QLocale::setDefault(c.locale.language() == QLocale::German ? QLocale(QLocale::French, QLocale::France)
                                                                   : QLocale(QLocale::German, QLocale::Germany));
        DashboardRig d;
        EXPECT_EQ(d.view->dateHeader()->text(), c.monday);
        // A history day more than a week back carries the same wording.
        const Date tenDaysLater = AppStateRig::at(2026, 3, 19, 12);
        // The 8 and 12 o'clock hours differ, so only the ten-day distance decides the wording.
        EXPECT_EQ(TimelineWording::dayLabel(AppStateRig::at(2026, 3, 9, 8), tenDaysLater), c.monday);
    }
    // Resets L10n to US English, not to whatever it held before the test.
    L10n::setLocale(QLocale(QLocale::English, QLocale::UnitedStates));
    QLocale::setDefault(systemDefault);
}

// The card enters from the top edge with a fade and the tiles glide down, over 0.4 s on the test's
// clock, with Reduce Motion on as well; it leaves the same way once the prompt is settled.
TEST(DashboardTest, ThePromptCardMovesInAndOutOverFourTenthsOfASecond)
{
    // Switched on to show that the card still moves with Reduce Motion set.
    MotionPreference::shared().setSystemReduceMotion(true);
    ASSERT_TRUE(MotionPreference::shared().reduceMotion());
    // Declared first: the view reads it until it goes.
    ManualAnimationTime time;
    DashboardRig d;
    // Replaces the rig's stub with a card of fixed 150 px height, so the tiles' full shift is
    // exactly 150 plus the slot's gap.
    d.factory.promptCard = [&](const RecoveryPrompt&, PopoverContentFactory::PromptActions given, QWidget* parent) {
        d.actions = std::move(given);
        auto* card = new QWidget(parent);
        card->setFixedHeight(150);
        return card;
    };
    // Only frameAt moves the view's animation time from here on.
    Environment::setTimeSource(d.view.get(), &time);
    d.view->resize(360, 700);
    d.view->show();
    PopoverRig::drainEvents();
    DashboardPromptSlot* slot = d.view->promptSlot();
    QWidget* tileWidget = d.view->tile(RecoveryType::run);
    struct {
        QWidget* widget;
        QWidget* view;
        // Measured in view coordinates, since the tile's own y is relative to its parent and would
        // not show the slot pushing it down.
        int y() const { return widget->mapTo(view, QPoint(0, 0)).y(); }
    } tileInView { tileWidget, d.view.get() };
    const auto* tile = &tileInView;
    const int tileBefore = tile->y();
    // The driver's frames read the test's clock.
    const auto frameAt = [&](double seconds) {
        // The manual clock jumps by the given seconds, then 50 ms of real event processing lets
        // the animation driver run its frames against it.
        time.advance(seconds);
        QElapsedTimer wait;
        wait.start();
        while (wait.elapsed() < 50)
            QCoreApplication::processEvents();
    };
    // A card at rest has no effect: it draws as it is.
    const auto opacity = [](QWidget* card) {
        const auto* effect = qobject_cast<QGraphicsOpacityEffect*>(card->graphicsEffect());
        return effect ? effect->opacity() : 1.0;
    };

    d.deliver(RecoveryType::walk);
    QWidget* card = d.view->promptCard();
    ASSERT_NE(card, nullptr);
    // The first frame, at time zero: fully transparent and above the view's top.
    frameAt(0);
    EXPECT_DOUBLE_EQ(opacity(card), 0);
    EXPECT_LE(card->geometry().bottom(), 0) << "above the top edge";
    EXPECT_EQ(tile->y(), tileBefore);

    // At 0.2 s, half of the 0.4 s, opacity lies strictly between the ends, the card is still above
    // its slot and the tile has only partly moved.
    frameAt(0.2);
    EXPECT_GT(opacity(card), 0.1);
    EXPECT_LT(opacity(card), 0.9);
    EXPECT_LT(card->y(), slot->y());
    EXPECT_GT(tile->y(), tileBefore);
    EXPECT_LT(tile->y(), tileBefore + 150 + DashboardPromptSlot::gap);

    // 0.2 + 0.21 = 0.41 s passes the 0.4 s end, so the card and the tiles are at rest.
    frameAt(0.21);
    EXPECT_DOUBLE_EQ(opacity(card), 1);
    EXPECT_EQ(card->graphicsEffect(), nullptr) << "at rest it draws as it is";
    EXPECT_EQ(card->y(), slot->y());
    EXPECT_EQ(tile->y(), tileBefore + 150 + DashboardPromptSlot::gap);

    // promptCard() turns null at once, while the slot keeps the same widget as its leaving card
    // until it has moved out.
    d.actions.onLater();
    EXPECT_EQ(d.view->promptCard(), nullptr);
    ASSERT_EQ(slot->leavingCard(), card);
    frameAt(0.2);
    EXPECT_GT(opacity(card), 0.1);
    EXPECT_LT(opacity(card), 0.9);
    EXPECT_LT(card->y(), slot->y());
    EXPECT_GT(tile->y(), tileBefore);
    // A QPointer turns null when its widget is deleted, so the card's removal is checked without
    // touching a dangling pointer.
    const QPointer<QWidget> leaving(card);
    frameAt(0.21);
    PopoverRig::drainEvents();
    EXPECT_TRUE(leaving.isNull()) << "gone once it has left";
    // The tile is back at its starting y.
    EXPECT_EQ(tile->y(), tileBefore);
    MotionPreference::shared().setSystemReduceMotion(false);
}
