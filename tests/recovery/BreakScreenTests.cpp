#include "ManualAnimationTime.h"
#include "app/AppState.h"
#include "design/Environment.h"
#include "design/LottieView.h"
#include "design/PlainInteractiveButtonStyle.h"
#include "design/ProgressRing.h"
#include "design/TabularFigures.h"
#include "engines/MessagingEngine.h"
#include "persistence/ModelContext.h"
#include "persistence/StoredReflection.h"
#include "recovery/AmbientFrameClock.h"
#include "recovery/BreatheRecoveryView.h"
#include "recovery/CountdownView.h"
#include "recovery/EyesRecoveryView.h"
#include "recovery/HydrationRecoveryView.h"
#include "recovery/LineSpacedText.h"
#include "recovery/MovementCard.h"
#include "recovery/RecoverySessionView.h"
#include "recovery/ReflectionPromptView.h"
#include "recovery/StretchRoutineCard.h"
#include "support/AppStateRig.h"

#include <QApplication>
#include <QLabel>
#include <QVBoxLayout>
#include <cmath>
#include <gtest/gtest.h>

namespace {

QString name(RecoveryType type)
{
    return rawValue(type);
}

// A started AppState and a window that hosts the views under test on a manual animation clock.
class BreakScreenTest : public testing::Test {
protected:
    void SetUp() override
    {
        rig.start();
        Environment::setTimeSource(&window, &time);
        Environment::setReduceMotionOverride(&window, false);
        new QVBoxLayout(&window);
        window.layout()->setContentsMargins(0, 0, 0, 0);
    }

    RecoverySessionView* session(RecoverySessionLayout layout = RecoverySessionLayout::popover())
    {
        auto* view = new RecoverySessionView(state(), layout, &window);
        window.layout()->addWidget(view);
        window.show();
        QApplication::processEvents();
        return view;
    }

    // Starts a break of the type with its own length, as the menu does.
    void start(RecoveryType type)
    {
        state().startRecovery(type);
        QApplication::processEvents();
    }

    // The break has run for the given seconds, one tick each.
    void run(int seconds)
    {
        for (int i = 0; i < seconds; ++i)
            rig.tick(1);
    }

    AppState& state() { return *rig.state; }

    AppStateRig rig;
    ManualAnimationTime time;
    QWidget window;
};

TEST(RecoverySessionLayoutTest, SizesCornersAndEquality)
{
    const auto popover = RecoverySessionLayout::popover();
    const auto interrupt = RecoverySessionLayout::interrupt(QSizeF(360, 520));
    EXPECT_EQ(popover.size(), QSizeF(360, 544));
    EXPECT_EQ(popover.cornerRadius(), 14);
    EXPECT_EQ(interrupt.size(), QSizeF(360, 520));
    EXPECT_EQ(interrupt.cornerRadius(), 18);

    EXPECT_EQ(popover, RecoverySessionLayout::popover());
    EXPECT_EQ(interrupt, RecoverySessionLayout::interrupt(QSizeF(360, 520)));
    EXPECT_NE(interrupt, RecoverySessionLayout::interrupt(QSizeF(360, 521)));
    EXPECT_NE(popover, RecoverySessionLayout::interrupt(QSizeF(360, 544)));
}

TEST_F(BreakScreenTest, WithoutABreakNothingIsDrawnInEitherLayout)
{
    for (const auto layout : { RecoverySessionLayout::popover(), RecoverySessionLayout::interrupt(QSizeF(400, 560)) }) {
        RecoverySessionView* view = session(layout);
        EXPECT_TRUE(view->isEmpty());
        EXPECT_FALSE(view->endButton()->isVisible());
        EXPECT_EQ(view->exerciseContent(), nullptr);
        QImage image(view->size(), QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        view->render(&image);
        QImage empty(view->size(), QImage::Format_ARGB32_Premultiplied);
        empty.fill(Qt::transparent);
        EXPECT_EQ(image, empty);
        delete view;
    }
}

// Every type shows its header, countdown and card, wholly inside the screen, in both layouts.
TEST_F(BreakScreenTest, EveryTypeFillsItsScreenInBothLayouts)
{
    struct Expected {
        RecoveryType type;
        const char* className;
    };
    const Expected table[] = {
        { RecoveryType::walk, "MovementCard" },
        { RecoveryType::run, "MovementCard" },
        { RecoveryType::stretch, "StretchRoutineCard" },
        { RecoveryType::hydration, "HydrationRecoveryView" },
        { RecoveryType::eyes, "EyesRecoveryView" },
        { RecoveryType::breathe, "BreatheRecoveryView" },
    };
    const MessagingEngine engine;
    // The banner's smallest recovery size (a 1024 x 640 screen) and the full-screen window's largest.
    const RecoverySessionLayout layouts[] = { RecoverySessionLayout::popover(),
        RecoverySessionLayout::interrupt(QSizeF(360, 472.32)), RecoverySessionLayout::interrupt(QSizeF(620, 640)) };
    for (const auto layout : layouts) {
        RecoverySessionView* view = session(layout);
        for (const Expected& expected : table) {
            SCOPED_TRACE(
                qPrintable(QStringLiteral("%1 in %2")
                               .arg(name(expected.type),
                                   layout.isPopover() ? QStringLiteral("popover") : QStringLiteral("interrupt"))));
            start(expected.type);
            window.adjustSize();
            QApplication::processEvents();
            ASSERT_FALSE(view->isEmpty());
            EXPECT_EQ(view->size(), layout.size().toSize());
            EXPECT_TRUE(view->endButton()->isVisible());
            EXPECT_EQ(view->titleLabel()->text(), displayName(expected.type));
            EXPECT_EQ(view->countdown()->message(), engine.tagline(expected.type, state().personality()));
            QWidget* card = view->exerciseContent();
            ASSERT_NE(card, nullptr);
            EXPECT_STREQ(card->metaObject()->className(), expected.className);
            EXPECT_TRUE(card->isVisible());
            const QRect cardRect(card->mapTo(view, QPoint(0, 0)), card->size());
            EXPECT_FALSE(cardRect.isEmpty());
            EXPECT_TRUE(view->rect().contains(cardRect))
                << cardRect.x() << "," << cardRect.y() << " " << cardRect.width() << "x" << cardRect.height();
            const QRect countdownRect(view->countdown()->mapTo(view, QPoint(0, 0)), view->countdown()->size());
            EXPECT_FALSE(countdownRect.intersects(cardRect));
        }
        delete view;
    }
}

TEST(CountdownViewTest, TimeAndProgress)
{
    struct Case {
        double remaining;
        double total;
        const char* time;
        double progress;
    };
    const Case table[] = {
        { 125.9, 600, "2:05", 1 - 125.9 / 600 },
        { 125, 600, "2:05", 1 - 125.0 / 600 },
        { 600, 600, "10:00", 0 },
        { 0, 600, "0:00", 1 },
        { 30, 0, "0:30", 0 },
        { 30, -5, "0:30", 0 },
    };
    for (const Case& c : table) {
        SCOPED_TRACE(testing::Message() << c.remaining << " of " << c.total);
        CountdownView view(c.remaining, c.total, QStringLiteral("Rest is part of the work."), Qt::green);
        EXPECT_EQ(view.timeText(), QString::fromLatin1(c.time));
        EXPECT_DOUBLE_EQ(view.progress(), c.progress);
        EXPECT_DOUBLE_EQ(view.ring()->progress(), c.progress);
    }
}

TEST(CountdownViewTest, TheTimeKeepsOneWidthAsItCounts)
{
    CountdownView view(71, 600, QStringLiteral("Rest."), Qt::green);
    view.show();
    QApplication::processEvents();
    const TabularFigures figures(view.timeLabel()->font());
    const double width = figures.advance(QStringLiteral("8:88"));
    for (double remaining : { 71.0, 0.0, 538.0 }) {
        view.setValues(remaining, 600, QStringLiteral("Rest."), Qt::green);
        SCOPED_TRACE(view.timeText().toStdString());
        EXPECT_DOUBLE_EQ(figures.advance(view.timeLabel()->text()), width);
        EXPECT_EQ(view.timeLabel()->sizeHint().width(), static_cast<int>(std::ceil(width)));
    }
}

TEST(CountdownViewTest, ALongMessageWrapsAndTheViewGrowsForIt)
{
    const QString shortLine = QStringLiteral("Rest.");
    const QString longLine
        = QStringLiteral("Close the laptop. The pavement is calling, and the work will still be here "
                         "when you come back from a long and easy run.");
    CountdownView view(60, 120, shortLine, Qt::green);
    view.setFixedWidth(360);
    view.show();
    QApplication::processEvents();
    const int shortHeight = view.heightForWidth(360) > 0 ? view.heightForWidth(360) : view.sizeHint().height();
    view.setValues(60, 120, longLine, Qt::green);
    view.adjustSize();
    QApplication::processEvents();
    EXPECT_GT(view.messageText()->lineCount(), 1);
    EXPECT_LE(view.messageText()->width(), 360 - 64);
    EXPECT_GT(view.height(), shortHeight);
}

TEST_F(BreakScreenTest, EndIsCreditedByTheCoreRule)
{
    struct Case {
        int secondsRun;
        bool reflection;
    };
    // A 10-minute walk counts from 180 s (a share of 0.4 of 600 s, at least 180 s).
    for (const Case c : { Case { 30, false }, Case { 300, true } }) {
        SCOPED_TRACE(c.secondsRun);
        RecoverySessionView* view = session();
        start(RecoveryType::walk);
        run(c.secondsRun);
        const int dismissals = rig.presenter.dismissCount;
        view->endButton()->click();
        QApplication::processEvents();
        EXPECT_TRUE(view->isEmpty());
        EXPECT_FALSE(state().activeRecovery().has_value());
        EXPECT_EQ(rig.presenter.dismissCount, dismissals + 1);
        EXPECT_EQ(state().showReflectionPrompt(), c.reflection);
        EXPECT_EQ(state().lastCompletedRecoveryType(),
            c.reflection ? std::optional<RecoveryType>(RecoveryType::walk) : std::nullopt);
        if (c.reflection)
            state().submitReflection(ReflectionOutcome::same);
        delete view;
    }
}

TEST_F(BreakScreenTest, TheTickMovesTheCountdownAndTheTaglineFollowsThePersonality)
{
    RecoverySessionView* view = session();
    start(RecoveryType::walk);
    run(5);
    EXPECT_EQ(view->countdown()->timeText(), QStringLiteral("9:55"));

    state().setPersonality(MessagePersonality::coach);
    EXPECT_EQ(view->countdown()->message(), QStringLiteral("Step away from the screen. The work can wait."));
    state().setPersonality(MessagePersonality::stoic);
    EXPECT_EQ(view->countdown()->message(), QStringLiteral("Rest is part of the work."));
}

TEST_F(BreakScreenTest, ShowAnotherNeverRepeatsTheRoutineShown)
{
    RecoverySessionView* view = session();
    start(RecoveryType::stretch);
    StretchRoutineCard* card = view->stretchCard();
    ASSERT_NE(card, nullptr);
    ASSERT_EQ(card->routine(), state().activeRecovery()->stretchRoutine);
    for (int i = 0; i < 30; ++i) {
        const StretchRoutine before = card->routine();
        card->showAnotherButton()->click();
        ASSERT_EQ(view->stretchCard(), card) << "the card is updated, not rebuilt";
        EXPECT_NE(card->routine(), before);
        EXPECT_EQ(card->routine(), state().activeRecovery()->stretchRoutine);
        EXPECT_EQ(card->title(), displayName(card->routine()));
    }
}

TEST_F(BreakScreenTest, AStretchWithoutARoutineShowsShouldersAndNeck)
{
    RecoverySessionView* view = session();
    state().recoveryService().startRecovery(RecoveryType::stretch, 0, true);
    state().recoveryService().activeRecovery->stretchRoutine.reset();
    state().syncRecoveryState();
    ASSERT_NE(view->stretchCard(), nullptr);
    EXPECT_EQ(view->stretchCard()->title(), QStringLiteral("Shoulders & neck"));
    EXPECT_EQ(view->stretchCard()->stepTexts(),
        QStringList({ QStringLiteral("Roll shoulders back slowly"), QStringLiteral("Reach both arms overhead"),
            QStringLiteral("Gentle neck tilt each side") }));
}

TEST_F(BreakScreenTest, TheOrbPulsesOnlyWithAmbientMotionOnAndReduceMotionOff)
{
    RecoverySessionView* view = session();
    start(RecoveryType::breathe);
    EXPECT_FALSE(view->isOrbPulsing());
    EXPECT_DOUBLE_EQ(view->orbScale(), 0.92);

    Environment::setAmbientAnimationsEnabled(&window, true);
    EXPECT_TRUE(view->isOrbPulsing());
    EXPECT_TRUE(view->countdown()->isGlowPulsing());
    EXPECT_TRUE(AmbientFrameClock::shared().isRunning());
    time.advance(RecoverySessionView::orbHalfCycle);
    EXPECT_DOUBLE_EQ(view->orbScale(), 0.92) << "moves on the next frame";
    emit AmbientFrameClock::shared().frame();
    EXPECT_NEAR(view->orbScale(), 1.12, 1e-9);
    EXPECT_NEAR(view->countdown()->glowOpacity(), 0.08 + 0.10 * 0.8 /* 3.2 s of a 4 s ease */, 0.05);
    time.advance(CountdownView::glowHalfCycle - RecoverySessionView::orbHalfCycle);
    emit AmbientFrameClock::shared().frame();
    EXPECT_NEAR(view->countdown()->glowOpacity(), 0.18, 1e-9);

    Environment::setReduceMotionOverride(&window, true);
    EXPECT_FALSE(view->isOrbPulsing());
    EXPECT_FALSE(view->countdown()->isGlowPulsing());
    EXPECT_DOUBLE_EQ(view->orbScale(), 0.92);
    EXPECT_DOUBLE_EQ(view->countdown()->glowOpacity(), 0.08);

    Environment::setReduceMotionOverride(&window, false);
    EXPECT_TRUE(view->isOrbPulsing());
    window.hide();
    EXPECT_FALSE(view->isOrbPulsing());
    QApplication::processEvents();
}

class BreatheTest : public testing::Test {
protected:
    void SetUp() override
    {
        Environment::setTimeSource(&window, &time);
        Environment::setReduceMotionOverride(&window, false);
        new QVBoxLayout(&window);
        view = new BreatheRecoveryView(&window);
        window.layout()->addWidget(view);
    }

    // Moves the clock and lets the view take the step its timer would.
    void after(double seconds)
    {
        time.advance(seconds);
        view->advance();
    }

    ManualAnimationTime time;
    QWidget window;
    BreatheRecoveryView* view { nullptr };
};

TEST_F(BreatheTest, OneCycleIsInHoldOutOverFourteenSeconds)
{
    EXPECT_FALSE(view->isBreathing());
    window.show();
    struct Step {
        double at;
        const char* phase;
        double scale;
        double duration;
    };
    const Step cycle[] = {
        { 0, "Breathe in", 1.25, 4.0 },
        { 3.9, "Breathe in", 1.25, 4.0 },
        { 4, "Hold", 1.25, 4.0 },
        { 8, "Breathe out", 1.0, 6.0 },
        { 13.9, "Breathe out", 1.0, 6.0 },
        { 14, "Breathe in", 1.25, 4.0 },
        { 18, "Hold", 1.25, 4.0 },
    };
    double now = 0;
    for (const Step& step : cycle) {
        SCOPED_TRACE(step.at);
        after(step.at - now);
        now = step.at;
        EXPECT_EQ(view->phase(), QString::fromLatin1(step.phase));
        EXPECT_EQ(view->ringScale(), step.scale);
        EXPECT_EQ(view->ringDuration(), step.duration);
        EXPECT_EQ(view->illustration()->style(), LottieView::Style::breathing(step.scale, step.duration));
        EXPECT_TRUE(view->isTimerRunning());
    }
    after(4 - 0.0); // 22 s: the hold of the second cycle ended
    EXPECT_EQ(view->phase(), QStringLiteral("Breathe out"));
}

TEST_F(BreatheTest, TheLabelFollowsThePhase)
{
    window.show();
    after(5);
    EXPECT_EQ(view->accessibleName(), QStringLiteral("Guided breathing. Hold"));
}

TEST_F(BreatheTest, HidingStopsTheLoopAndShowingStartsANewCycle)
{
    window.show();
    after(9);
    ASSERT_EQ(view->phase(), QStringLiteral("Breathe out"));

    window.hide();
    EXPECT_FALSE(view->isBreathing());
    EXPECT_FALSE(view->isTimerRunning());
    after(30);
    EXPECT_EQ(view->phase(), QStringLiteral("Breathe out")) << "no step runs while hidden";

    window.show();
    EXPECT_TRUE(view->isTimerRunning());
    EXPECT_EQ(view->phase(), QStringLiteral("Breathe in"));
    after(4);
    EXPECT_EQ(view->phase(), QStringLiteral("Hold"));
}

TEST_F(BreatheTest, UnderReduceMotionThePhasesStillChange)
{
    Environment::setReduceMotionOverride(&window, true);
    window.show();
    after(4);
    EXPECT_EQ(view->phase(), QStringLiteral("Hold"));
    EXPECT_DOUBLE_EQ(view->illustration()->ringScale(), 1.0);
}

TEST(ExerciseCardTest, EyesChipsShareTheWidthAndTheNumbersOneRow)
{
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    auto* eyes = new EyesRecoveryView;
    layout->addWidget(eyes);
    window.resize(312, 200);
    window.show();
    QApplication::processEvents();

    QList<QLabel*> numbers;
    for (QLabel* label : eyes->findChildren<QLabel*>()) {
        if (label->text() == QStringLiteral("20"))
            numbers.append(label);
    }
    ASSERT_EQ(numbers.size(), 3);
    const int top = numbers[0]->mapTo(eyes, QPoint(0, 0)).y();
    const int chipWidth = numbers[0]->parentWidget()->width();
    for (QLabel* number : numbers) {
        EXPECT_EQ(number->mapTo(eyes, QPoint(0, 0)).y(), top);
        EXPECT_NEAR(number->parentWidget()->width(), chipWidth, 1);
    }
    EXPECT_EQ(eyes->accessibleName(),
        QStringLiteral("Eyes recovery. 20-20-20 rule: every 20 minutes, look 20 feet away for 20 seconds."));

    HydrationRecoveryView hydration;
    EXPECT_EQ(hydration.steps(),
        QStringList({ QStringLiteral("Slow sip"), QStringLiteral("Unclench your jaw"),
            QStringLiteral("Drop your shoulders") }));
}

class ReflectionTest : public BreakScreenTest {
protected:
    ReflectionPromptView* card()
    {
        auto* view = new ReflectionPromptView(state(), ReflectionPromptView::popoverCardWidth, &window);
        window.layout()->addWidget(view);
        window.show();
        QApplication::processEvents();
        return view;
    }

    size_t reflectionRows()
    {
        auto rows = rig.store.context().fetch<StoredReflection>();
        EXPECT_TRUE(rows);
        return rows ? rows->size() : 0;
    }
};

TEST_F(ReflectionTest, ATileStoresOneAnswerForTheCompletedBreak)
{
    start(RecoveryType::walk);
    run(600);
    ASSERT_TRUE(state().showReflectionPrompt());
    ReflectionPromptView* view = card();

    view->tile(ReflectionOutcome::better)->click();
    auto rows = rig.store.context().fetch<StoredReflection>();
    ASSERT_TRUE(rows);
    ASSERT_EQ(rows->size(), 1U);
    EXPECT_EQ(rows->front()->recoveryTypeRawValue, QStringLiteral("walk"));
    EXPECT_EQ(rows->front()->outcomeRawValue, QStringLiteral("better"));
    EXPECT_FALSE(state().showReflectionPrompt());
    EXPECT_FALSE(state().lastCompletedRecoveryType().has_value());

    view->tile(ReflectionOutcome::worse)->click();
    EXPECT_EQ(reflectionRows(), 1U) << "no break left to answer for";
}

TEST_F(ReflectionTest, WithoutACompletedBreakATileChangesNothing)
{
    ReflectionPromptView* view = card();
    view->tile(ReflectionOutcome::same)->click();
    EXPECT_EQ(reflectionRows(), 0U);
    EXPECT_FALSE(state().showReflectionPrompt());
}

TEST_F(ReflectionTest, TheThreeTilesShareTheRowEqually)
{
    ReflectionPromptView* view = card();
    EXPECT_EQ(view->width(), 296);
    for (const auto& entry : RawValueTraits<ReflectionOutcome>::entries)
        EXPECT_EQ(view->tile(entry.value)->width(), 80) << qPrintable(rawValue(entry.value));
    EXPECT_EQ(view->tile(ReflectionOutcome::better)->y(), view->tile(ReflectionOutcome::worse)->y());
}

}
