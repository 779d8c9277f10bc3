/*
 * Tests PopoverSuppression, a nesting count that hides a popover while in force and holds it back
 * through a grace after the last end. The first tests use a fake popover that counts calls, and
 * the later ones use a real PopoverHost and a MenuBarController. The rigs move a manual clock and
 * a manual delay scheduler by the same step, so the delayed re-hides and the grace's end fire
 * where real time would put them. Each test checks depth, isInForce, isInGrace, the released
 * signal or what the popover was asked to do.
 */
#include "PopoverRig.h"
#include "app/AppState.h"
#include "menubar/MenuBarController.h"
#include "menubar/MenuBarPopoverPanel.h"
#include "menubar/PopoverSuppression.h"
#include "support/FakePermissionsServices.h"
#include "support/ManualMonotonicClock.h"

#include <QWindow>
#include <gtest/gtest.h>

namespace {

// Counts each request instead of touching a window; isPopoverWindow compares the pointer with
// panel, which a test sets to the QWindow it wants treated as the popover.
class FakePopover final : public SuppressiblePopover {
public:
    void hideForSuppression() override { ++hides; }
    void restoreOpacity() override { ++restores; }
    void closePopover() override { ++closes; }
    bool isPopoverWindow(const QWindow* window) const override { return window == panel; }

    int hides { 0 };
    int restores { 0 };
    int closes { 0 };
    const QWindow* panel { nullptr };
};

// The clock and the delayed work move together, as real time does.
struct SuppressionRig {
    SuppressionRig() { suppression.setPopover(&popover); }

    void advance(double seconds)
    {
        clock.advance(seconds);
        scheduler.advance(seconds);
    }

    ManualMonotonicClock clock;
    ManualDelayScheduler scheduler;
    FakePopover popover;
    // Declared after the clock, the scheduler and the popover: it is built from the first two and
    // handed the popover in the constructor body, so all of them exist before it.
    PopoverSuppression suppression { clock, scheduler };
    // Counts released emissions once a test connects to the signal.
    int released { 0 };
};

}

TEST(PopoverSuppressionTest, BeginEndAndGrace)
{
    SuppressionRig rig;
    QObject::connect(&rig.suppression, &PopoverSuppression::released, [&] { ++rig.released; });
    EXPECT_FALSE(rig.suppression.isInForce());

    rig.suppression.begin();
    EXPECT_TRUE(rig.suppression.isInForce());
    EXPECT_EQ(rig.popover.hides, 1) << "hidden on entry";

    rig.suppression.begin();
    EXPECT_EQ(rig.popover.hides, 1) << "a nested begin hides nothing more";
    rig.suppression.end();
    EXPECT_EQ(rig.suppression.depth(), 1);
    EXPECT_TRUE(rig.suppression.isInForce());
    EXPECT_EQ(rig.popover.hides, 2) << "hidden again at every end";
    EXPECT_EQ(rig.popover.restores, 0);

    rig.suppression.end();
    EXPECT_EQ(rig.suppression.depth(), 0);
    EXPECT_TRUE(rig.suppression.isInForce()) << "the grace holds it";
    EXPECT_EQ(rig.popover.restores, 1);
    // Taken as a baseline so the checks below count only the hides the grace adds.
    const int hidesAtEnd = rig.popover.hides;

    // The three re-hides fall inside the grace, then the delayed end hides once more and releases.
    rig.advance(0.25);
    EXPECT_EQ(rig.popover.hides, hidesAtEnd + 3);
    EXPECT_TRUE(rig.suppression.isInForce());
    EXPECT_EQ(rig.released, 0);
    // 0.25 + 0.06 = 0.31 s passes the 0.3 s grace, so the delayed end has run by now.
    rig.advance(0.06);
    EXPECT_FALSE(rig.suppression.isInForce());
    EXPECT_FALSE(rig.suppression.isInGrace());
    EXPECT_EQ(rig.popover.hides, hidesAtEnd + 4);
    EXPECT_EQ(rig.released, 1);
}

TEST(PopoverSuppressionTest, TransitionTable)
{
    struct Case {
        const char* name;
        std::function<void(SuppressionRig&)> steps;
        bool inForce;
        int depth;
        bool inGrace;
    };
    const Case cases[] = {
        { "end then reset at once (the window's teardown): free, no grace",
            [](SuppressionRig& r) {
                r.suppression.begin();
                r.suppression.end();
                // Resetting straight after end drops the grace that end started, leaving nothing
                // in force.
                r.suppression.reset();
            },
            false, 0, false },
        { "an unbalanced end stays at 0 and starts a grace", [](SuppressionRig& r) { r.suppression.end(); }, true, 0,
            true },
        { "a begin during the grace cancels it",
            [](SuppressionRig& r) {
                r.suppression.begin();
                r.suppression.end();
                r.advance(0.1);
                r.suppression.begin();
                // A full second is well past the grace, so a surviving delayed end would have
                // freed it; depth stays 1.
                r.advance(1);
            },
            true, 1, false },
        { "the grace runs out after 0.3 s",
            [](SuppressionRig& r) {
                r.suppression.begin();
                r.suppression.end();
                r.advance(0.3);
            },
            false, 0, false },
        { "reset while nested frees at once",
            [](SuppressionRig& r) {
                r.suppression.begin();
                r.suppression.begin();
                r.suppression.reset();
            },
            false, 0, false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh rig per case keeps one case's timers and depth out of the next.
        SuppressionRig rig;
        c.steps(rig);
        EXPECT_EQ(rig.suppression.isInForce(), c.inForce);
        EXPECT_EQ(rig.suppression.depth(), c.depth);
        EXPECT_EQ(rig.suppression.isInGrace(), c.inGrace);
    }
}

TEST(PopoverSuppressionTest, ResetLeavesTheScheduledRehidesIdleAndReleasesOnce)
{
    SuppressionRig rig;
    QObject::connect(&rig.suppression, &PopoverSuppression::released, [&] { ++rig.released; });
    rig.suppression.begin();
    rig.suppression.end();
    // The release comes at reset rather than when the grace would have run out.
    rig.suppression.reset();
    EXPECT_EQ(rig.released, 1);
    const int hides = rig.popover.hides;
    rig.advance(1);
    EXPECT_EQ(rig.popover.hides, hides) << "the re-hides find suppression over";
    EXPECT_EQ(rig.released, 1);

    rig.suppression.reset();
    EXPECT_EQ(rig.released, 1) << "nothing was held back";
}

TEST(PopoverSuppressionTest, ThePopoverComingForwardWhileSuppressedIsClosed)
{
    SuppressionRig rig;
    QWindow panel;
    QWindow other;
    rig.popover.panel = &panel;
    // Activation closes the popover only while suppression is in force and the window is the
    // popover's own.
    rig.suppression.handleWindowActivated(&panel);
    EXPECT_EQ(rig.popover.closes, 0) << "free: left alone";
    rig.suppression.begin();
    rig.suppression.handleWindowActivated(&other);
    EXPECT_EQ(rig.popover.closes, 0);
    rig.suppression.handleWindowActivated(&panel);
    EXPECT_EQ(rig.popover.closes, 1);
}

// The popover host under real suppression: a prompt window raises it while the popover shows.
TEST(PopoverSuppressionTest, HidesTheShownPopoverAndKeepsItBackUntilTheGraceIsOver)
{
    PopoverRig p;
    ManualMonotonicClock clock;
    // Shares the rig's scheduler, so one advance drives both the host's delayed retries and the
    // suppression's timers.
    PopoverSuppression suppression { clock, p.scheduler };
    suppression.setPopover(p.host.get());
    // Replaces the rig's flag, so the host asks the real suppression whether it may show.
    p.host->setSuppressionTest([&] { return suppression.isInForce(); });
    const auto advance = [&](double seconds) {
        clock.advance(seconds);
        p.scheduler.advance(seconds);
    };
    MenuBarPopoverPanel& panel = p.panel();
    p.host->show();
    ASSERT_TRUE(p.host->isShown());
    const QPoint shownAt = panel.pos();

    suppression.begin();
    EXPECT_FALSE(p.host->isShown());
    EXPECT_FALSE(p.state().isPopoverPanelVisible());
    EXPECT_EQ(panel.windowOpacity(), 0.0);
    // Suppression hides the panel by setting zero opacity and moving it to the parking origin.
    EXPECT_EQ(panel.pos(), PopoverHost::parkingOrigin);

    // A click, a show and a direct panel.show() each try to bring it forward; all three are
    // refused while in force.
    p.host->handleStatusItemClick();
    p.host->show();
    panel.show();
    EXPECT_FALSE(panel.isVisible()) << "nothing brings it forward while a prompt is up";

    suppression.end();
    EXPECT_EQ(panel.windowOpacity(), 1.0) << "opaque again, still hidden";
    EXPECT_FALSE(panel.isVisible());
    p.host->handleStatusItemClick();
    EXPECT_FALSE(p.host->isShown()) << "a click in the grace is ignored";

    // Exactly graceSeconds is enough for the grace to end.
    advance(PopoverSuppression::graceSeconds);
    EXPECT_FALSE(suppression.isInForce());
    EXPECT_FALSE(panel.isVisible()) << "the end of the grace hides it once more";
    p.host->handleStatusItemClick();
    EXPECT_TRUE(p.host->isShown());
    EXPECT_EQ(panel.windowOpacity(), 1.0);
    // Reopening lays the panel out under the anchor again, at the position it had before parking.
    EXPECT_EQ(panel.pos(), shownAt) << "back under the icon";
    EXPECT_TRUE(p.state().isPopoverPanelVisible());
}

TEST(PopoverSuppressionTest, TheHostAnswersForItsOwnPanelWindowOnly)
{
    PopoverRig p;
    ManualMonotonicClock clock;
    PopoverSuppression suppression { clock, p.scheduler };
    suppression.setPopover(p.host.get());
    // With no window given, nothing counts as the popover's.
    EXPECT_FALSE(p.host->isPopoverWindow(nullptr));
    p.host->show();
    ASSERT_TRUE(p.host->isShown());
    QWindow other;
    EXPECT_FALSE(p.host->isPopoverWindow(&other));
    ASSERT_TRUE(p.host->isPopoverWindow(p.panel().windowHandle()));

    suppression.handleWindowActivated(p.panel().windowHandle());
    EXPECT_TRUE(p.host->isShown()) << "free: left alone";
    p.host->closePopover();
    EXPECT_FALSE(p.host->isShown());
    // closePopover leaves no outside-click monitor behind.
    EXPECT_FALSE(p.panel().hasOutsideClickMonitor());
}

TEST(PopoverSuppressionTest, TheMenuBarControllerSuppressesItsOwnPopover)
{
    AppStateRig rig;
    rig.make();
    MenuBarController controller;
    controller.setup(*rig.state, nullptr);
    controller.showPopover();
    PopoverHost* host = controller.popover();
    ASSERT_NE(host, nullptr);
    ASSERT_TRUE(host->isShown());

    controller.popoverSuppression().begin();
    EXPECT_FALSE(host->isShown());
    EXPECT_FALSE(rig.state->isPopoverPanelVisible());
    controller.handleStatusItemClick();
    EXPECT_FALSE(host->isShown());

    controller.popoverSuppression().end();
    // Reset as a window's teardown does: it clears the grace at once, so the next click needs no
    // clock advance.
    controller.popoverSuppression().reset();
    controller.handleStatusItemClick();
    EXPECT_TRUE(host->isShown()) << "after the teardown's reset the next click opens it";
}
