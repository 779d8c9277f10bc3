/*
 * Tests the menu bar tooltip text and the presentation object that publishes level, recovery type
 * and tooltip. MenuBarTooltipState is built through factory functions for a paused, recovery,
 * focus or idle case and renders its own text; two states are equal only with the same case and
 * payload. MenuBarPresentation starts at fresh with no recovery, and each update compares every
 * property with the stored one and signals only those that changed. The English fixture pins the
 * locale before each test so the expected strings match.
 */
#include "app/MenuBarPresentation.h"
#include "app/MenuBarTooltipState.h"
#include "model/L10n.h"
#include "support/AppPrinters.h"

#include <QSignalSpy>
#include <gtest/gtest.h>

namespace {

// Sets the locale in SetUp, before each test body runs, so every expected string is compared
// against English text; both aliases below reuse this one fixture.
class EnglishLocale : public testing::Test {
protected:
    void SetUp() override { L10n::setLocale(QLocale(QLocale::English, QLocale::UnitedStates)); }
};

using MenuBarTooltipTextTest = EnglishLocale;
using MenuBarPresentationTest = EnglishLocale;

}

TEST_F(MenuBarTooltipTextTest, TextsPerState)
{
    struct Case {
        MenuBarTooltipState state;
        QString text;
    };
    // Recovery seconds render as minutes:seconds with no hour field, so 599 gives 9:59 and 4500
    // gives 75:00; focus seconds render in whole minutes, with under 60 shown as less than a
    // minute and 3725 (3600 + 120 + 5) as 1h 2m, the 5 seconds dropped.
    const Case cases[] = {
        { MenuBarTooltipState::monitoringPaused(), QStringLiteral("Sorvane — monitoring paused") },
        { MenuBarTooltipState::recovery(RecoveryType::walk, 599), QStringLiteral("Walk — 9:59") },
        { MenuBarTooltipState::recovery(RecoveryType::breathe, 0), QStringLiteral("Breathe — 0:00") },
        { MenuBarTooltipState::recovery(RecoveryType::run, 4500), QStringLiteral("Run — 75:00") },
        { MenuBarTooltipState::focus(0), QStringLiteral("Focus session: <1m") },
        { MenuBarTooltipState::focus(59), QStringLiteral("Focus session: <1m") },
        { MenuBarTooltipState::focus(60), QStringLiteral("Focus session: 1m") },
        { MenuBarTooltipState::focus(3599), QStringLiteral("Focus session: 59m") },
        { MenuBarTooltipState::focus(3725), QStringLiteral("Focus session: 1h 2m") },
        { MenuBarTooltipState::idle(CognitiveLoadLevel::fresh), QStringLiteral("Sorvane — Fresh") },
        { MenuBarTooltipState::idle(CognitiveLoadLevel::overloaded), QStringLiteral("Sorvane — Overloaded") },
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.state.text(), c.text);
    }
}

// Each unequal pair differs in exactly one thing: the payload number, the recovery type, the load
// level, or the case itself.
TEST(MenuBarTooltipStateTest, EqualOnlyWithTheSameCaseAndPayload)
{
    EXPECT_EQ(MenuBarTooltipState::focus(12), MenuBarTooltipState::focus(12));
    EXPECT_NE(MenuBarTooltipState::focus(12), MenuBarTooltipState::focus(13));
    EXPECT_EQ(
        MenuBarTooltipState::recovery(RecoveryType::walk, 5), MenuBarTooltipState::recovery(RecoveryType::walk, 5));
    EXPECT_NE(
        MenuBarTooltipState::recovery(RecoveryType::walk, 5), MenuBarTooltipState::recovery(RecoveryType::run, 5));
    EXPECT_NE(
        MenuBarTooltipState::recovery(RecoveryType::walk, 5), MenuBarTooltipState::recovery(RecoveryType::walk, 6));
    EXPECT_NE(
        MenuBarTooltipState::idle(CognitiveLoadLevel::fresh), MenuBarTooltipState::idle(CognitiveLoadLevel::focused));
    EXPECT_EQ(MenuBarTooltipState::monitoringPaused(), MenuBarTooltipState::monitoringPaused());
    // Same number, different case.
    EXPECT_NE(MenuBarTooltipState::focus(0), MenuBarTooltipState::idle(CognitiveLoadLevel::fresh));
}

TEST_F(MenuBarPresentationTest, StartsFreshAndAnnouncesOnlyRealChanges)
{
    MenuBarPresentation presentation;
    EXPECT_EQ(presentation.level(), CognitiveLoadLevel::fresh);
    EXPECT_FALSE(presentation.recoveryType());
    EXPECT_EQ(presentation.tooltip(), QStringLiteral("Sorvane — Fresh"));

    QSignalSpy level(&presentation, &MenuBarPresentation::levelChanged);
    QSignalSpy recovery(&presentation, &MenuBarPresentation::recoveryTypeChanged);
    QSignalSpy tooltip(&presentation, &MenuBarPresentation::tooltipChanged);

    struct Step {
        CognitiveLoadLevel level;
        std::optional<RecoveryType> recoveryType;
        QString tooltip;
        int levelSignals;
        int recoverySignals;
        int tooltipSignals;
    };
    // Steps run against the state the previous step left, so each row's counts are only what that
    // step causes: the first repeats the starting values and fires nothing, and the fifth changes
    // breathe to walk with the same tooltip, so only recoveryTypeChanged fires.
    const Step steps[] = {
        { CognitiveLoadLevel::fresh, std::nullopt, QStringLiteral("Sorvane — Fresh"), 0, 0, 0 },
        { CognitiveLoadLevel::fresh, std::nullopt, QStringLiteral("Focus session: 1m"), 0, 0, 1 },
        { CognitiveLoadLevel::focused, RecoveryType::breathe, QStringLiteral("Breathe — 2:00"), 1, 1, 1 },
        { CognitiveLoadLevel::focused, RecoveryType::breathe, QStringLiteral("Breathe — 1:59"), 0, 0, 1 },
        { CognitiveLoadLevel::focused, RecoveryType::walk, QStringLiteral("Breathe — 1:59"), 0, 1, 0 },
        { CognitiveLoadLevel::focused, std::nullopt, QStringLiteral("Breathe — 1:59"), 0, 1, 0 },
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.tooltip.toStdString());
        // Spies are cleared on every step so each count is for one update call and not a running
        // total.
        level.clear();
        recovery.clear();
        tooltip.clear();
        // update takes all three values at once, yet each signal fires only for its own property.
        presentation.update(step.level, step.recoveryType, step.tooltip);
        EXPECT_EQ(level.count(), step.levelSignals);
        EXPECT_EQ(recovery.count(), step.recoverySignals);
        EXPECT_EQ(tooltip.count(), step.tooltipSignals);
        EXPECT_EQ(presentation.level(), step.level);
        EXPECT_EQ(presentation.recoveryType(), step.recoveryType);
        EXPECT_EQ(presentation.tooltip(), step.tooltip);
    }
}
