/*
 * Widget tests for the Moments tab: the tab container, the timeline list and the weekly card, each
 * built on a HistoryFixture store and its fixed clock. A test fills the store, then loads either
 * by hand with reload and loadMetrics or through the event loop. It then checks what the views
 * expose: empty states, the open row, chips and badges, accent opacity, texts and layout geometry.
 * SetUp pins US English and instant animations so texts and row expansion are settled
 * synchronously, and TearDown turns animations back on.
 */
#include "design/Animation.h"
#include "design/Palette.h"
#include "history/HistoryFixture.h"
#include "history/HistoryTabView.h"
#include "history/RecoveryTimelineView.h"
#include "history/TimelineChip.h"
#include "history/TimelineExpandableRow.h"
#include "history/WeeklyReflectionView.h"
#include "model/L10n.h"
#include "persistence/StoredRecoverySession.h"
#include "recovery/LineSpacedText.h"

#include <QCoreApplication>
#include <QEnterEvent>
#include <QFontMetrics>
#include <QLabel>
#include <QLocale>
#include <gtest/gtest.h>

namespace {

class HistoryViewTest : public testing::Test {
protected:
    void SetUp() override
    {
        L10n::setLocale(QLocale(QLocale::English, QLocale::UnitedStates));
        AnimationSettings::setInstant(true);
    }
    void TearDown() override { AnimationSettings::setInstant(false); }

    // Each call of the returned source yields the fixture's current context. The empty-state test
    // also builds a tab on a source that yields null.
    RecoveryTimelineView::ContextSource source()
    {
        return [this] { return &m_store.context(); };
    }

    // Collects the texts of every TimelineChip below the row, in findChildren order, so a row with
    // no chip gives an empty list.
    static QStringList chipTexts(QWidget* row)
    {
        QStringList texts;
        for (const TimelineChip* chip : row->findChildren<TimelineChip*>())
            texts << chip->text();
        return texts;
    }

    HistoryFixture m_store;
};

}

TEST_F(HistoryViewTest, EmptyStoreShowsTheQuietStates)
{
    HistoryTabView tab(source(), m_store.clock());
    tab.timeline()->reload();
    tab.weeklyReflection()->loadMetrics();
    EXPECT_TRUE(tab.timeline()->showsEmptyState());
    EXPECT_TRUE(tab.weeklyReflection()->showsEmptyState());

    // A source that yields no context must show the same quiet states as an empty store.
    HistoryTabView withoutStore([] { return nullptr; }, m_store.clock());
    withoutStore.timeline()->reload();
    withoutStore.weeklyReflection()->loadMetrics();
    EXPECT_TRUE(withoutStore.timeline()->showsEmptyState());
    EXPECT_TRUE(withoutStore.weeklyReflection()->showsEmptyState());
}

TEST_F(HistoryViewTest, RefreshTokenChangesShareOneQueuedLoad)
{
    HistoryTabView tab(source(), m_store.clock());
    // Three token sets arrive before any event-loop pass, one of them repeating 2. Loading is
    // queued rather than run, so the count stays 0 until processEvents. After that, each view has
    // loaded exactly once and the timeline holds the last token.
    tab.setRefreshToken(1);
    tab.setRefreshToken(2);
    tab.setRefreshToken(2);
    EXPECT_EQ(tab.timeline()->loadCount(), 0);
    QCoreApplication::processEvents();
    EXPECT_EQ(tab.timeline()->loadCount(), 1);
    EXPECT_EQ(tab.weeklyReflection()->loadCount(), 1);
    EXPECT_EQ(tab.timeline()->refreshToken(), 2);
}

TEST_F(HistoryViewTest, AtMostOneRowIsOpenAndItSurvivesAReload)
{
    m_store.fillTypicalWeek();
    RecoveryTimelineView view(source(), m_store.clock());
    view.reload();
    ASSERT_FALSE(view.showsEmptyState());
    const auto& events = view.snapshot().buckets.at(0).events;
    ASSERT_GE(events.size(), 2U);
    const QUuid a = events[0].id();
    const QUuid b = events[1].id();

    // Clicking opens and checks a row. Clicking a second row closes the first, and the open id is
    // kept by value across reload. Clicking the open row again clears it to nullopt.
    view.row(a)->click();
    EXPECT_EQ(view.expandedID(), a);
    EXPECT_TRUE(view.row(a)->isExpanded());
    EXPECT_TRUE(view.row(a)->isChecked());

    view.row(b)->click();
    EXPECT_EQ(view.expandedID(), b);
    EXPECT_FALSE(view.row(a)->isExpanded());
    EXPECT_TRUE(view.row(b)->isExpanded());

    view.reload();
    EXPECT_TRUE(view.row(b)->isExpanded());

    view.row(b)->click();
    EXPECT_EQ(view.expandedID(), std::nullopt);
    EXPECT_FALSE(view.row(b)->isExpanded());
}

TEST_F(HistoryViewTest, RowsCarryTheirAccentDimmingChipsAndBadges)
{
    const Date today = m_store.clock().now();
    // 09:00 local today, built as the local start of day plus nine hours. The later breaks follow
    // at one-hour steps, so they are today's first, second and third walks.
    const Date morning = Date::fromQDateTime(today.toQDateTime().date().startOfDay()) + 9 * 3600.0;
    auto reflected = m_store.addRecovery(HistoryFixture::Recovery { morning });
    // This second walk has no reflection, so its chip shows the ordinal badge.
    auto badged = m_store.addRecovery(HistoryFixture::Recovery { morning + 3600 });
    auto reflectedAndBadged = m_store.addRecovery(HistoryFixture::Recovery { morning + 7200 });
    // An unknown break type still gets the walk accent and is not dimmed.
    auto odd = m_store.addRecovery(HistoryFixture::Recovery { morning + 9000, QStringLiteral("juggle") });
    // A reflection one minute after a break's end falls inside the matching window, so it becomes
    // that row's chip.
    m_store.addReflection(*reflected->endedAt + 60, QStringLiteral("walk"), QStringLiteral("better"));
    m_store.addReflection(*reflectedAndBadged->endedAt + 60, QStringLiteral("walk"), QStringLiteral("worse"));
    // A passed prompt at level 0 is dimmed and has no accent.
    const QUuid passed = m_store.addPassed(morning + 10000, 0);
    m_store.save();

    RecoveryTimelineView view(source(), m_store.clock());
    view.reload();
    EXPECT_EQ(chipTexts(view.row(reflected->id)), QStringList { "felt better" });
    EXPECT_EQ(chipTexts(view.row(badged->id)), QStringList { "2nd today" });
    // The third walk of the day is badged too, but its reflection takes the place.
    EXPECT_EQ(view.snapshot().badges.value(reflectedAndBadged->id), QStringLiteral("3rd today"));
    EXPECT_EQ(chipTexts(view.row(reflectedAndBadged->id)), QStringList { "felt worse" });

    EXPECT_EQ(view.row(odd->id)->accent(), Palette::walk());
    EXPECT_FALSE(view.row(odd->id)->isDimmed());
    EXPECT_TRUE(view.row(passed)->isDimmed());
    EXPECT_EQ(view.row(passed)->accent(), std::nullopt);
}

TEST_F(HistoryViewTest, HoverBrightensTheAccentBar)
{
    m_store.addRecovery(HistoryFixture::Recovery { m_store.clock().now() - 3600 });
    m_store.save();
    RecoveryTimelineView view(source(), m_store.clock());
    view.reload();
    TimelineExpandableRow* row = view.row(view.snapshot().buckets.at(0).events.at(0).id());
    // The accent bar rests at 0.55. A synthetic enter event raises it to 0.75, and a leave event
    // restores it.
    EXPECT_DOUBLE_EQ(row->accentOpacity(), 0.55);
    QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), QPointF(5, 5));
    QCoreApplication::sendEvent(row, &enter);
    EXPECT_TRUE(row->isHovering());
    EXPECT_DOUBLE_EQ(row->accentOpacity(), 0.75);
    QEvent leave(QEvent::Leave);
    QCoreApplication::sendEvent(row, &leave);
    EXPECT_DOUBLE_EQ(row->accentOpacity(), 0.55);
}

TEST_F(HistoryViewTest, WeeklyCardShowsTheTotalAndTheLongestSession)
{
    m_store.fillTypicalWeek();
    WeeklyReflectionView card(source(), m_store.clock());
    card.loadMetrics();
    EXPECT_FALSE(card.showsEmptyState());
    // Both texts come from fillTypicalWeek's rows; the caption names the longest stretch by local
    // weekday and part of the day.
    EXPECT_EQ(card.totalText(), QStringLiteral("2h 58m"));
    EXPECT_EQ(card.captionText(), QStringLiteral("Tuesday afternoon ran longest — 1h 5m of CLion."));
}

TEST_F(HistoryViewTest, MomentsTabStacksItsTwoViewsWithTheirSpacingAndPadding)
{
    m_store.fillTypicalWeek();
    HistoryTabView tab(source(), m_store.clock());
    tab.resize(360, 478);
    tab.show();
    tab.timeline()->reload();
    tab.weeklyReflection()->loadMetrics();
    // Several passes let layout requests reach the stack before geometry is read.
    for (int turn = 0; turn < 5; ++turn)
        QCoreApplication::processEvents();
    QWidget* weekly = tab.weeklyReflection();
    QWidget* timeline = tab.timeline();
    QWidget* stack = weekly->parentWidget();
    ASSERT_EQ(timeline->parentWidget(), stack);
    EXPECT_EQ(weekly->geometry().topLeft(), QPoint(16, 16)) << "16 on top and on the left";
    EXPECT_EQ(weekly->width(), stack->width() - 32) << "16 on the right";
    EXPECT_EQ(timeline->x(), 16);
    EXPECT_EQ(timeline->width(), weekly->width());
    // geometry().bottom() is inclusive, so bottom() + 1 is the first row below the card, and the
    // gap from there to the list must be 32.
    EXPECT_EQ(timeline->y() - (weekly->geometry().bottom() + 1), 32) << "32 between the card and the list";
    ASSERT_GT(stack->height(), 478) << "the week fills more than the tab, so the stack has its natural height; "
                                    << weekly->height() << " + " << timeline->height();
    EXPECT_EQ(stack->height() - (timeline->geometry().bottom() + 1), 12) << "12 at the bottom";
}

TEST_F(HistoryViewTest, WeeklyTotalKeepsItsWidthAcrossDigitsAndTheCaptionHasItsLineSpacing)
{
    m_store.fillTypicalWeek();
    WeeklyReflectionView card(source(), m_store.clock());
    card.loadMetrics();
    QLabel* total = card.totalLabel();
    // Totals with the same units and as many digits take the same room, whatever the digits.
    total->setText(QStringLiteral("11h 11m"));
    // Two sizes are compared. "1" is narrow in most proportional fonts and "8" wide, so equal
    // widths show that the digits take fixed room.
    const int ones = total->sizeHint().width();
    total->setText(QStringLiteral("48h 08m"));
    EXPECT_EQ(total->sizeHint().width(), ones);

    LineSpacedText* caption = card.captionView();
    ASSERT_FALSE(card.captionText().isEmpty());
    const int lineHeight = QFontMetrics(caption->font()).height();
    // At 2000 pixels the caption fits on one line, so this height is one line. At 60 pixels it
    // wraps to three or more lines. For example, 3 lines of 17 must measure 3 × 17 + 2 × 2 = 55,
    // give or take 1.
    const int oneLine = caption->heightForWidth(2000);
    caption->resize(60, caption->heightForWidth(60));
    const int lines = caption->lineCount();
    ASSERT_GE(lines, 3) << "a narrow caption wraps";
    EXPECT_NEAR(caption->heightForWidth(60), lines * oneLine + (lines - 1) * 2, 1) << "2 between lines";
    EXPECT_NEAR(oneLine, lineHeight, 1);
}
