/*
 * Checks the first-run screen: OnboardingView over a rig's permission manager, its completion
 * callback and the persisted onboarding flag, its three states as the manager's access changes
 * live, the icon's replace effect, the poll it runs while shown, and the glow's breathing.
 * FirstRunTest makes animations instant for each test, and a test turns them back on itself where
 * a transition has to be seen.
 */
#include "OnboardingFixture.h"
#include "design/Animation.h"
#include "design/Environment.h"
#include "design/PlainInteractiveButtonStyle.h"
#include "design/ReplacingSymbol.h"
#include "onboarding/OnboardingView.h"

#include <QTest>
#include <gtest/gtest.h>

namespace {

class FirstRunTest : public testing::Test {
protected:
    void SetUp() override { AnimationSettings::setInstant(true); }
    void TearDown() override { AnimationSettings::setInstant(false); }
};

}

TEST_F(FirstRunTest, GetStartedCompletesOnceWithNothingGranted)
{
    OnboardingRig rig(SessionAccess::none);
    int completions = 0;
    OnboardingView view(*rig.permissions, [&completions] { ++completions; });
    view.show();
    // A click followed by a direct getStarted call still completes only once. A UserDefaults read
    // fresh from the standard path shows the flag reached storage, and nothing needs to be
    // granted.
    QTest::mouseClick(view.getStartedButton(), Qt::LeftButton);
    view.getStarted();
    EXPECT_EQ(completions, 1);
    EXPECT_TRUE(rig.permissions->hasCompletedOnboarding());
    UserDefaults reread(UserDefaults::standardPath());
    EXPECT_EQ(reread.boolValue(QStringLiteral("hasCompletedOnboarding")), true);
    EXPECT_FALSE(rig.permissions->isMonitoringGranted());
}

TEST_F(FirstRunTest, ThreeStatesFollowTheManagerLive)
{
    struct Row {
        SessionAccess access;
        OnboardingView::State state;
        const char* symbol;
        bool requestButtons, restartButton;
    };
    const Row table[] = {
        { SessionAccess::none, OnboardingView::State::notGranted, "keyboard.fill", true, false },
        { SessionAccess::granted, OnboardingView::State::granted, "circle.inset.filled", false, false },
        // A restart can be due while monitoring counts as granted: both show.
        { SessionAccess::needsRestart, OnboardingView::State::needsRestart, "circle.inset.filled", false, true },
    };
    // One view stays open across the rows, so each state comes from a live refresh rather than a
    // new view.
    OnboardingRig rig(SessionAccess::none);
    OnboardingView view(*rig.permissions, [] {});
    view.show();
    for (const Row& row : table) {
        SCOPED_TRACE(int(row.state));
        rig.setAccess(row.access);
        rig.permissions->refresh();
        EXPECT_EQ(view.state(), row.state);
        EXPECT_EQ(view.symbolName(), QString::fromLatin1(row.symbol));
        EXPECT_EQ(view.statusText(), rig.permissions->statusMessage());
        // Grant and settings buttons appear only in notGranted, the restart button only in
        // needsRestart; isVisibleTo measures against the view itself.
        EXPECT_EQ(view.grantButton()->isVisibleTo(&view), row.requestButtons);
        EXPECT_EQ(view.settingsButton()->isVisibleTo(&view), row.requestButtons);
        EXPECT_EQ(view.restartButton()->isVisibleTo(&view), row.restartButton);
    }
    EXPECT_TRUE(view.isVisible());
}

// A grant replaces the card's icon with the replace effect; under Reduce Motion it changes at once.
TEST_F(FirstRunTest, TheGrantReplacesTheIconWithTheEffect)
{
    // Animations run here so the replace effect can be observed; under Reduce Motion the symbol
    // changes without it.
    AnimationSettings::setInstant(false);
    for (const bool reduceMotion : { false, true }) {
        SCOPED_TRACE(reduceMotion);
        OnboardingRig rig(SessionAccess::none);
        OnboardingView view(*rig.permissions, [] {});
        Environment::setReduceMotionOverride(&view, reduceMotion);
        view.show();
        EXPECT_FALSE(view.symbol()->isReplacing());
        rig.setAccess(SessionAccess::granted);
        rig.permissions->refresh();
        EXPECT_EQ(view.symbolName(), QStringLiteral("circle.inset.filled"));
        EXPECT_EQ(view.symbol()->isReplacing(), !reduceMotion);
    }
}

// Showing the screen starts the permission manager's poll, which checks twelve times and opens
// nothing unasked; leaving the screen drops it.
TEST_F(FirstRunTest, ShowingPollsAndLeavingDropsThePoll)
{
    OnboardingRig rig(SessionAccess::windowTrackingOnly);
    OnboardingView view(*rig.permissions, [] {});
    view.show();
    EXPECT_TRUE(view.heroPulse());
    EXPECT_TRUE(rig.permissions->isPolling());
    const int checksBefore = rig.source.accessRequests;
    // As on the tour page, the checks equal the number of poll delays and no help opens.
    rig.permissionScheduler->advance(PermissionsManager::pollDuration() + 1);
    EXPECT_EQ(rig.source.accessRequests - checksBefore, int(PermissionsManager::pollDelays.size()));
    EXPECT_TRUE(rig.desktop.helpShown.empty());

    // Hiding and showing again restarts the poll; the final hide stops it, leaves nothing pending
    // and sets the content's opacity target to 0.
    view.hide();
    view.show();
    EXPECT_TRUE(rig.permissions->isPolling());
    view.hide();
    EXPECT_FALSE(rig.permissions->isPolling());
    EXPECT_EQ(rig.permissionScheduler->pendingCount(), 0u);
    EXPECT_EQ(view.contentOpacityTarget(), 0);
}

TEST_F(FirstRunTest, GlowBreathesOnlyWithAmbientMotionAndWithoutReduceMotion)
{
    OnboardingRig rig(SessionAccess::granted);
    QWidget host;
    // The view is a child of host, so the environment settings made on host reach it, and host
    // frees it.
    auto* view = new OnboardingView(
        *rig.permissions, [] {}, &host);
    Environment::setReduceMotionOverride(&host, false);
    host.show();
    // The orb rests at 0.8 until ambient animation is enabled; Reduce Motion returns it to 0.8 and
    // stops the breathing.
    EXPECT_EQ(view->orbScale(), 0.8);
    Environment::setAmbientAnimationsEnabled(&host, true);
    EXPECT_EQ(view->orbScale(), 1.0);
    EXPECT_TRUE(view->isGlowBreathing());
    Environment::setReduceMotionOverride(&host, true);
    EXPECT_EQ(view->orbScale(), 0.8);
    EXPECT_FALSE(view->isGlowBreathing());
}
