/*
 * Checks the prompt card, hero, text, usage-context and button widgets against exact expectations.
 * These are the badge text, accent and backdrop mood for each level, one callback per click, pixel
 * positions of buttons and spacers, literal drawing of markup, and hover transitions. Prompts come
 * from RecoveryTestPrompts and icons from a FakeMonitoredAppIconProvider that no test answers.
 * Widgets are resized and shown before any geometry is read, so their layouts have run.
 */
#include "RecoveryTestPrompts.h"
#include "design/Animation.h"
#include "design/MonitoredAppIconView.h"
#include "design/Palette.h"
#include "design/SorvaneBackground.h"
#include "recovery/PromptButton.h"
#include "recovery/PromptFeaturedAppsView.h"
#include "recovery/PromptLevelBadge.h"
#include "recovery/PromptStyle.h"
#include "recovery/PromptText.h"
#include "recovery/PromptUsageContextView.h"
#include "recovery/RecoveryPromptCard.h"
#include "recovery/RecoveryPromptHero.h"
#include "support/FakeMonitoredAppIconProvider.h"

#include <QApplication>
#include <QFontMetricsF>
#include <QTest>
#include <cmath>
#include <gtest/gtest.h>

namespace {

// The expected badge text, accent colour and hero backdrop mood for one trigger level.
struct LevelCase {
    RecoveryTriggerLevel level;
    const char* badge;
    QColor accent;
    FocusMood mood;
};

// The two high levels share the sunrise mood but differ in badge text and accent.
const LevelCase levelCases[] = {
    { RecoveryTriggerLevel::light, "GENTLE REMINDER", QColor::fromRgbF(0.47F, 0.63F, 0.98F), FocusMood::moonlight },
    { RecoveryTriggerLevel::recommended, "RECOMMENDED BREAK", QColor::fromRgbF(0.30F, 0.85F, 0.76F),
        FocusMood::forest },
    { RecoveryTriggerLevel::highPriority, "TIME FOR RECOVERY", QColor::fromRgbF(0.98F, 0.70F, 0.33F),
        FocusMood::sunrise },
    { RecoveryTriggerLevel::immersive, "TIME FOR A LONGER PAUSE", QColor::fromRgbF(0.95F, 0.65F, 0.35F),
        FocusMood::sunrise },
};

// Each channel, alpha included, may differ by less than 0.002, so small rounding in stored
// channels still passes.
bool sameColor(const QColor& a, const QColor& b)
{
    return std::abs(a.redF() - b.redF()) < 0.002 && std::abs(a.greenF() - b.greenF()) < 0.002
        && std::abs(a.blueF() - b.blueF()) < 0.002 && std::abs(a.alphaF() - b.alphaF()) < 0.002;
}

struct Clicks {
    int later { 0 };
    int accept { 0 };
    int close { 0 };
};

TEST(PromptCardTest, EachLevelShowsItsLabelAndAccentEverywhere)
{
    FakeMonitoredAppIconProvider icons;
    for (const LevelCase& c : levelCases) {
        SCOPED_TRACE(c.badge);
        RecoveryPromptCard card(RecoveryTestPrompts::make(c.level), {}, {}, {}, nullptr, &icons);
        // The badge text and colour of the card and the accent of both accept buttons must all
        // match the same table row.
        EXPECT_EQ(card.badge()->labelText()->text(), QString::fromUtf8(c.badge));
        EXPECT_TRUE(sameColor(card.badge()->labelText()->color(), c.accent));
        EXPECT_TRUE(sameColor(card.acceptButton()->look().accent, c.accent));

        RecoveryPromptHero hero(RecoveryTestPrompts::make(c.level), {}, {}, {}, nullptr, &icons);
        EXPECT_EQ(hero.badge()->labelText()->text(), QString::fromUtf8(c.badge));
        EXPECT_TRUE(sameColor(hero.acceptButton()->look().accent, c.accent));
        EXPECT_EQ(hero.backdrop()->mood(), c.mood);
        ASSERT_TRUE(hero.backdrop()->accentOverride());
        EXPECT_TRUE(sameColor(*hero.backdrop()->accentOverride(), c.accent));
        // The hero's backdrop stands still whatever the motion settings say.
        EXPECT_FALSE(hero.backdrop()->isAnimated());
    }
}

TEST(PromptCardTest, EachButtonCallsItsOwnActionOncePerClick)
{
    FakeMonitoredAppIconProvider icons;
    Clicks clicks;
    RecoveryPromptCard card(
        RecoveryTestPrompts::make(RecoveryTriggerLevel::light), [&] { ++clicks.later; }, [&] { ++clicks.accept; },
        [&] { ++clicks.close; }, nullptr, &icons);
    card.resize(360, 216);
    card.show();
    // Clicks land on the button centres. Later is clicked twice to show that each click calls the
    // action once.
    QTest::mouseClick(card.acceptButton(), Qt::LeftButton, {}, card.acceptButton()->rect().center());
    QTest::mouseClick(card.laterButton(), Qt::LeftButton, {}, card.laterButton()->rect().center());
    QTest::mouseClick(card.laterButton(), Qt::LeftButton, {}, card.laterButton()->rect().center());
    QTest::mouseClick(card.closeButton(), Qt::LeftButton, {}, card.closeButton()->rect().center());
    EXPECT_EQ(clicks.accept, 1);
    EXPECT_EQ(clicks.later, 2);
    EXPECT_EQ(clicks.close, 1);

    EXPECT_EQ(card.closeButton()->accessibleName(), QStringLiteral("Dismiss"));
    EXPECT_EQ(card.acceptButton()->accessibleName(), QStringLiteral("Start recovery session now"));
    EXPECT_EQ(card.laterButton()->accessibleName(), QStringLiteral("Snooze for 15 minutes"));
    EXPECT_EQ(card.laterButton()->look().title, QStringLiteral("Later"));
}

TEST(PromptCardTest, LayoutPutsAcceptLeadingAndLaterTrailing)
{
    FakeMonitoredAppIconProvider icons;
    RecoveryPromptCard card(RecoveryTestPrompts::make(RecoveryTriggerLevel::recommended), {}, {}, {}, nullptr, &icons);
    card.resize(360, 216);
    card.show();
    // In a card 360 wide with 16-pixel margins, the trailing edge is 360 - 16 - 1 = 343, because
    // QRect::right() is left + width - 1.
    EXPECT_EQ(card.acceptButton()->geometry().left(), 16);
    EXPECT_EQ(card.laterButton()->geometry().right(), 360 - 16 - 1);
    EXPECT_EQ(card.closeButton()->geometry().right(), 360 - 16 - 1);
    EXPECT_EQ(card.closeButton()->size(), QSize(22, 22));
    EXPECT_EQ(card.badge()->geometry().left(), 16);
}

TEST(PromptCardTest, WithoutContextTheTitleFollowsTheHeaderDirectly)
{
    FakeMonitoredAppIconProvider icons;
    RecoveryPromptCard card(RecoveryTestPrompts::make(RecoveryTriggerLevel::light, false), {}, {}, {}, nullptr, &icons);
    card.resize(360, 216);
    card.show();
    EXPECT_TRUE(card.usageContext()->isHidden());
    // The header ends at the lower of the close button and the badge.
    const int headerBottom = std::max(card.closeButton()->geometry().bottom(), card.badge()->geometry().bottom());
    // The +1 reaches the first row below the header's inclusive bottom, and 12 pixels of spacing
    // follow before the title.
    EXPECT_EQ(card.titleText()->geometry().top(), headerBottom + 1 + 12);
}

TEST(PromptCardTest, LongTextsWrapAndTheCardGrowsInsteadOfCuttingThem)
{
    FakeMonitoredAppIconProvider icons;
    RecoveryPrompt prompt = RecoveryTestPrompts::make(RecoveryTriggerLevel::light);
    prompt.title = QStringLiteral("A very long title that certainly does not fit on one line of a narrow card");
    RecoveryPromptCard card(prompt, {}, {}, {}, nullptr, &icons);
    // Heights are compared at the same width 360, so only the title's wrapping differs.
    const int narrow = card.heightForWidth(360);
    prompt.title = QStringLiteral("Short");
    RecoveryPromptCard shortCard(prompt, {}, {}, {}, nullptr, &icons);
    EXPECT_GT(narrow, shortCard.heightForWidth(360));
    card.resize(360, narrow);
    card.show();
    // At its laid-out width the title label is at least as tall as its wrapped text needs.
    EXPECT_GE(card.titleText()->height(), card.titleText()->heightForWidth(card.titleText()->width()));
}

TEST(PromptTextTest, MarkupInATitleIsDrawnLiterally)
{
    const QString markup = QStringLiteral("<b>Code</b> &amp; <i>Slack</i> <img src=x>");
    const QFont font = PromptStyle::font(16, QFont::DemiBold);
    PromptText text(markup, font, Qt::white, PromptText::Lines::single);
    EXPECT_EQ(text.displayedText(), markup);
    // Every character of the markup takes its own room: nothing was turned into formatting.
    EXPECT_EQ(text.sizeHint().width(), int(std::ceil(QFontMetricsF(font).horizontalAdvance(markup))));

    FakeMonitoredAppIconProvider icons;
    RecoveryPrompt prompt = RecoveryTestPrompts::make(RecoveryTriggerLevel::light);
    prompt.title = markup;
    prompt.message = markup;
    RecoveryPromptHero hero(prompt, {}, {}, {}, nullptr, &icons);
    EXPECT_EQ(hero.titleText()->text(), markup);
    EXPECT_EQ(hero.messageText()->text(), markup);
}

TEST(PromptHeroTest, SpacersShareTheFreeHeightAndKeepTheButtonGap)
{
    FakeMonitoredAppIconProvider icons;
    RecoveryPromptHero hero(
        RecoveryTestPrompts::make(RecoveryTriggerLevel::immersive, false), {}, {}, {}, nullptr, &icons);
    hero.resize(620, 480);
    hero.show();
    const QWidget* upper = hero.upperBlock();
    const QWidget* buttons = hero.buttonBlock();
    const int above = upper->geometry().top();
    // The gap between the blocks: the upper block's bottom is inclusive, hence the -1.
    const int below = buttons->geometry().top() - upper->geometry().bottom() - 1;
    EXPECT_GE(below, 24);
    // At 480 high there is room to spare, which the two spacers share within a pixel while the
    // lower one keeps at least 24.
    EXPECT_LE(std::abs(above - below), 1);

    // Little room: only the upper spacer gives way.
    const int needed = upper->sizeHint().height() + buttons->sizeHint().height() + int(RecoveryPromptHero::columnTop);
    hero.resize(620, needed + 30);
    // Events are processed so the resized, shown hero lays itself out again before geometry is
    // read.
    QApplication::processEvents();
    // With 30 pixels to spare, the button gap keeps its 24, leaving at most 30 - 24 = 6 above.
    EXPECT_EQ(buttons->geometry().top() - upper->geometry().bottom() - 1, 24);
    EXPECT_LE(upper->geometry().top(), 6);
}

TEST(PromptHeroTest, CloseButtonSitsInTheCornerAndStaysClickable)
{
    FakeMonitoredAppIconProvider icons;
    int closes = 0;
    RecoveryPromptHero hero(
        RecoveryTestPrompts::make(RecoveryTriggerLevel::highPriority), {}, {}, [&] { ++closes; }, nullptr, &icons);
    hero.resize(620, 480);
    hero.show();
    // The button is 26 pixels square and 14 from the top and right: x = 620 - 14 - 26 = 580.
    EXPECT_EQ(hero.closeButton()->geometry(), QRect(620 - 14 - 26, 14, 26, 26));
    const QPoint center = hero.closeButton()->geometry().center();
    // Nothing of the column lies over the corner, so the click reaches the button.
    ASSERT_EQ(hero.childAt(center), hero.closeButton());
    QTest::mouseClick(hero.closeButton(), Qt::LeftButton, {}, hero.closeButton()->rect().center());
    EXPECT_EQ(closes, 1);
}

TEST(PromptUsageContextTest, CompactRowOfIconsAndOneLine)
{
    FakeMonitoredAppIconProvider icons;
    RecoveryPrompt prompt = RecoveryTestPrompts::make(RecoveryTriggerLevel::light);
    PromptUsageContextView context(prompt, 26, true, Qt::AlignLeft, &icons);
    ASSERT_TRUE(context.featuredApps());
    // Three 18-pixel icons, each 12 to the right of the one before: 2 × 12 + 18 = 42 wide.
    EXPECT_EQ(context.featuredApps()->sizeHint(), QSize(42, 18));
    const QList<MonitoredAppIconView*> views = context.featuredApps()->iconViews();
    ASSERT_EQ(views.size(), 3);
    // In list order from the leading end, each drawn above the one before it.
    EXPECT_EQ(views[0]->bundleIdentifier(), QStringLiteral("com.microsoft.VSCode"));
    EXPECT_EQ(views[1]->geometry().left(), 12);
    const QObjectList children = context.featuredApps()->children();
    // Qt draws later siblings above earlier ones, so the child order gives the stacking.
    EXPECT_LT(children.indexOf(views[0]), children.indexOf(views[1]));

    context.resize(120, 20);
    context.show();
    // The stat line starts 6 pixels after the icons. At 120 wide it is cut short with an ellipsis
    // (U+2026).
    EXPECT_EQ(context.statLine()->geometry().left() - context.featuredApps()->geometry().right() - 1, 6);
    EXPECT_TRUE(context.statLine()->displayedText().endsWith(QChar(0x2026)));
    EXPECT_EQ(context.statLine()->height(), context.statLine()->sizeHint().height());
}

TEST(PromptUsageContextTest, PartsThatAreMissingTakeNoRoom)
{
    FakeMonitoredAppIconProvider icons;
    RecoveryPrompt prompt = RecoveryTestPrompts::make(RecoveryTriggerLevel::light);
    prompt.featuredApps = { prompt.featuredApps.front() };
    prompt.statLine.reset();
    PromptUsageContextView single(prompt, 26, true, Qt::AlignLeft, &icons);
    ASSERT_TRUE(single.featuredApps());
    EXPECT_FALSE(single.statLine());
    // A single icon takes only its own 18 × 18. Its corner radius is 0.22 of its size, 3.96.
    EXPECT_EQ(single.featuredApps()->sizeHint(), QSize(18, 18));
    EXPECT_DOUBLE_EQ(single.featuredApps()->iconViews().front()->cornerRadius(), 18 * 0.22);

    prompt.featuredApps.clear();
    QWidget host;
    auto* empty = new PromptUsageContextView(prompt, 26, true, Qt::AlignLeft, &icons, &host);
    prompt.statLine = QStringLiteral("only a line");
    auto* lineOnly = new PromptUsageContextView(prompt, 26, false, Qt::AlignLeft, &icons, &host);
    host.show();
    // With no icons and no stat line, the view reports itself empty and stays hidden even though
    // its host is shown.
    EXPECT_TRUE(empty->isEmpty());
    EXPECT_FALSE(empty->isVisible());
    EXPECT_FALSE(lineOnly->featuredApps());
    EXPECT_TRUE(lineOnly->isVisible());
    // A view with only the stat line has no icon row. The line sizes its height by width.
    EXPECT_TRUE(lineOnly->statLine()->hasHeightForWidth());
}

TEST(PromptButtonTest, HoverTakesTheHoveredLookAndLeavingReversesIt)
{
    FakeMonitoredAppIconProvider icons;
    RecoveryPromptCard card(RecoveryTestPrompts::make(RecoveryTriggerLevel::light), {}, {}, {}, nullptr, &icons);
    card.resize(360, 216);
    card.show();
    PromptButton* accept = card.acceptButton();
    const PromptButton::Look& look = accept->look();
    // At hover progress 0 the accept text sits at opacity 0.85.
    EXPECT_DOUBLE_EQ(look.textOpacity.at(accept->hoverProgress()), 0.85);
    // Instant animation makes hover progress jump straight to its end, so the hovered values are
    // read without waiting. The setting is global, and the test restores it at the end.
    AnimationSettings::setInstant(true);
    const QPointF inside(accept->rect().center());
    const QPointF global(accept->mapToGlobal(accept->rect().center()));
    QEnterEvent enter(inside, inside, global);
    QApplication::sendEvent(accept, &enter);
    QMouseEvent move(QEvent::MouseMove, inside, global, Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(accept, &move);
    EXPECT_TRUE(accept->isHovering());
    EXPECT_DOUBLE_EQ(look.textOpacity.at(accept->hoverProgress()), 0.92);
    EXPECT_DOUBLE_EQ(look.shadowRadius.at(accept->hoverProgress()), 14);
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(accept, &leave);
    EXPECT_FALSE(accept->isHovering());
    // Leaving resets the progress to 0, back to the resting look.
    EXPECT_DOUBLE_EQ(accept->hoverProgress(), 0);
    AnimationSettings::setInstant(false);
}

}
