/*
 * Tests how the popover is placed and sized and when it opens or closes: PopoverGeometry's frame
 * and height cap, PopoverPanelSizeSync's folding of size reports into one deferred delivery to a
 * sink, and PopoverHost's showing, toggling, suppression, focus-loss closing, retried opening for
 * the after-break question and its hidden prewarm pass. RecordingSink stands in for the host and
 * logs what the sync tells it at once and what it delivers later. Host tests run on a PopoverRig
 * whose suppressed flag, anchor and scheduler the test drives, so retries advance on the rig's
 * scheduler rather than in real time.
 */
#include "PopoverRig.h"
#include "menubar/MenuBarPopoverPanel.h"
#include "menubar/MenuBarRootView.h"
#include "menubar/PopoverGeometry.h"
#include "menubar/PopoverPanelSizeSync.h"
#include "support/QtPrinters.h"

#include <QGuiApplication>
#include <QScreen>
#include <gtest/gtest.h>

namespace {

// Logs each kind of call apart: immediate notes in noted, deferred deliveries with their flags in
// applied.
struct RecordingSink final : PopoverSizeSink {
    void noteContentSize(QSize size) override { noted.push_back(size); }
    void applyContentSize(QSize size, bool animate, bool allowsDrag) override
    {
        applied.push_back({ size, animate, allowsDrag });
    }
    struct Delivery {
        QSize size;
        bool animate;
        bool allowsDrag;
    };
    std::vector<QSize> noted;
    std::vector<Delivery> applied;
};

}

// A 1440 px wide screen whose available area starts under a 24 px top panel, or ends above a bottom one.
TEST(PopoverGeometryTest, FrameUnderOrAboveTheAnchorKeptInsideTheArea)
{
    // The top area starts under a 24 px panel; the bottom area ends at 876, above a bottom panel.
    const QRect topArea(0, 24, 1440, 876);
    const QRect bottomArea(0, 0, 1440, 876);
    struct Case {
        const char* label;
        QRect anchor;
        std::optional<QRect> area;
        QRect expected;
    };
    // The frame sits 5 px off the anchor and is clamped 10 px inside the area: for the right edge,
    // the centred x of 1420 − 180 = 1240 is clamped to 1440 − 10 − 360 = 1070, and y is 0 + 24 + 5
    // = 29; a bottom panel puts it at 876 − 5 − 400 = 471.
    const Case cases[] = {
        { "near the right edge: clamped 10 px inside", QRect(1410, 0, 20, 24), topArea, QRect(1070, 29, 360, 400) },
        { "near the left edge: clamped 10 px inside", QRect(90, 0, 20, 24), topArea, QRect(10, 29, 360, 400) },
        { "centred under the icon", QRect(700, 0, 20, 24), topArea, QRect(530, 29, 360, 400) },
        { "bottom panel: above the icon", QRect(1410, 876, 20, 24), bottomArea, QRect(1070, 471, 360, 400) },
        { "no tray geometry: top-right corner", QRect(), topArea, QRect(1070, 29, 360, 400) },
        { "no screen: centred, unclamped", QRect(1410, 0, 20, 24), std::nullopt, QRect(1240, 29, 360, 400) },
        { "a 1x1 click position", QRect(1420, 10, 1, 1), topArea, QRect(1070, 16, 360, 400) },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        EXPECT_EQ(PopoverGeometry::frame(c.anchor, QSize(360, 400), c.area), c.expected);
    }
}

TEST(PopoverGeometryTest, HeightCapFollowsTheScreen)
{
    EXPECT_EQ(std::min(PopoverGeometry::maxHeight(800), 900), 544);
    EXPECT_EQ(std::min(PopoverGeometry::maxHeight(500), 900), 476);
    // Without a screen height the cap is a fixed value.
    EXPECT_EQ(PopoverGeometry::maxHeight(std::nullopt), 520);
}

TEST(PopoverPanelSizeSyncTest, ABurstOfReportsIsOneDeliveryOfTheLast)
{
    RecordingSink sink;
    PopoverPanelSizeSync sync(&sink);
    sync.report(QSize(360, 300), true, true);
    sync.report(QSize(360, 320), true, true);
    sync.report(QSize(360, 340), false, false);
    ASSERT_EQ(sink.noted.size(), 3u) << "every usable size is told at once";
    EXPECT_EQ(sink.noted.back(), QSize(360, 340));
    // Delivery waits for a later turn of the event loop, so the three reports are only noted so
    // far.
    EXPECT_TRUE(sink.applied.empty()) << "nothing is delivered within the reporting turn";

    // Draining runs the deferred delivery: a single apply with the last size and the last report's
    // flags, both false.
    PopoverRig::drainEvents();
    ASSERT_EQ(sink.applied.size(), 1u);
    EXPECT_EQ(sink.applied[0].size, QSize(360, 340));
    EXPECT_FALSE(sink.applied[0].animate);
    EXPECT_FALSE(sink.applied[0].allowsDrag);

    // A 0×0 report is not noted at once.
    sync.report(QSize(0, 0), true, true);
    EXPECT_EQ(sink.noted.size(), 3u) << "an empty size is not told early";
    PopoverRig::drainEvents();
    EXPECT_EQ(sink.applied.size(), 2u) << "but delivered, for its drag flag";
}

TEST(PopoverHostTest, ContentSizeIsCappedRememberedWhileHiddenAndAnEmptyReportOnlyChangesTheDragFlag)
{
    PopoverRig p;
    // The host is still hidden, yet it keeps the size.
    p.host->applyContentSize(QSize(360, 300), true, true);
    EXPECT_EQ(p.host->lastContentSize(), QSize(360, 300)) << "remembered while hidden";

    // A 0×0 report keeps the old size but takes its allowsDrag of false.
    p.host->applyContentSize(QSize(0, 0), true, false);
    EXPECT_EQ(p.host->lastContentSize(), QSize(360, 300));
    EXPECT_FALSE(p.host->allowsWindowBackgroundDrag());

    // A height of 5000 is cut down to the host's cap.
    p.host->applyContentSize(QSize(360, 5000), false, true);
    EXPECT_EQ(p.host->lastContentSize().height(), p.host->maxPopoverHeight());
    EXPECT_LE(p.host->maxPopoverHeight(), 544);
}

TEST(PopoverHostTest, ShowingPlacesThePanelUnderTheIconAtTheSizeTheContentReportsAndClickToggles)
{
    PopoverRig p;
    p.host->applyContentSize(QSize(360, 400), false, true);
    p.host->handleStatusItemClick();
    ASSERT_TRUE(p.host->isShown());
    EXPECT_TRUE(p.state().isPopoverPanelVisible());
    // The content mounts as the popover shows and reports its size within the same call.
    const QSize reported = MenuBarRootView::contentSize(p.root().layoutState());
    EXPECT_EQ(p.host->lastContentSize(), reported);
    const QRect frame = p.panel().geometry();
    // The host must place the panel exactly as the geometry function does for the reported size,
    // the anchor and the primary screen's available area.
    EXPECT_EQ(frame, PopoverGeometry::frame(*p.anchor, reported, QGuiApplication::primaryScreen()->availableGeometry()))
        << frame.x() << "," << frame.y() << " " << frame.width() << "x" << frame.height();
    // The outside-click monitor exists only while the panel is shown and is removed on the toggle
    // that hides it.
    EXPECT_TRUE(p.panel().hasOutsideClickMonitor());

    p.host->handleStatusItemClick();
    EXPECT_FALSE(p.host->isShown());
    EXPECT_FALSE(p.state().isPopoverPanelVisible());
    EXPECT_FALSE(p.panel().hasOutsideClickMonitor());
}

TEST(PopoverHostTest, SuppressionClosesInsteadOfShowingAndIgnoresClicks)
{
    PopoverRig p;
    p.host->show();
    ASSERT_TRUE(p.host->isShown());

    // The host reads the flag on every action: clicks are dropped, show() turns into a close and
    // the panel itself refuses show().
    p.suppressed = true;
    p.host->handleStatusItemClick();
    EXPECT_TRUE(p.host->isShown()) << "a click while suppressed is ignored, not a toggle";
    p.host->show();
    EXPECT_FALSE(p.host->isShown()) << "a showing while suppressed turns into a close";
    p.panel().show();
    EXPECT_FALSE(p.panel().isVisible()) << "the panel refuses to come forward";
    p.host->showIfHidden();
    EXPECT_FALSE(p.host->isShown());

    p.suppressed = false;
    p.host->handleStatusItemClick();
    EXPECT_TRUE(p.host->isShown());
}

TEST(PopoverHostTest, FocusLossClosesUnlessTheAfterBreakQuestionShows)
{
    PopoverRig p;
    p.host->show();
    // Emitted by hand to stand for the panel losing focus.
    emit p.panel().resignedKey();
    EXPECT_FALSE(p.host->isShown());

    // With the after-break question waiting, neither focus loss nor a press outside the panel
    // closes it.
    p.state().presentReflectionPrompt(RecoveryType::walk);
    p.host->show();
    emit p.panel().resignedKey();
    p.panel().handleOutsidePress(p.panel().geometry().bottomRight() + QPoint(50, 50));
    EXPECT_TRUE(p.host->isShown());
}

TEST(PopoverHostTest, AfterBreakQuestionOpensOnTheFirstRetryOnceSuppressionEnds)
{
    PopoverRig p;
    p.state().presentReflectionPrompt(RecoveryType::stretch);
    p.suppressed = true;
    // Tries at once, then again every 0.15 s on the rig's scheduler while suppressed.
    p.host->showWhenReady();
    // 0.3 s covers the first attempt and two retries, all refused.
    p.scheduler.advance(0.3);
    EXPECT_FALSE(p.host->isShown());

    p.suppressed = false;
    EXPECT_FALSE(p.host->isShown()) << "nothing happens between retries";
    // The next retry succeeds and schedules nothing more.
    p.scheduler.advance(0.15);
    EXPECT_TRUE(p.host->isShown());
    EXPECT_EQ(p.scheduler.pendingCount(), 0u);
}

TEST(PopoverHostTest, AfterBreakQuestionGivesUpAfterThreeSixSeconds)
{
    PopoverRig p;
    p.state().presentReflectionPrompt(RecoveryType::stretch);
    p.suppressed = true;
    p.host->showWhenReady();
    // 3.6 s at 0.15 s apart is 24 retries, after which nothing is pending.
    p.scheduler.advance(3.6);
    EXPECT_EQ(p.scheduler.requestedDelays.size(), 24u) << "attempt 0 and 24 retries, 0.15 s apart";
    EXPECT_EQ(p.scheduler.pendingCount(), 0u);
    p.suppressed = false;
    // Lifting suppression afterwards opens nothing, since no retry is left.
    p.scheduler.advance(1);
    EXPECT_FALSE(p.host->isShown());

    // Answering the question removes it, so a later showWhenReady has nothing to open for.
    p.state().submitReflection(ReflectionOutcome::better);
    p.host->showWhenReady();
    EXPECT_FALSE(p.host->isShown()) << "without a question waiting nothing opens";
}

TEST(PopoverHostTest, PrewarmBuildsEveryTabHiddenAndLeavesTheContentUnmounted)
{
    PopoverRig p;
    bool done = false;
    // Mounts the content without showing it and calls back only after events are drained.
    p.host->prewarm([&] { done = true; });
    EXPECT_TRUE(p.state().isPopoverContentMounted());
    EXPECT_FALSE(p.host->isShown()) << "the pass is invisible";
    PopoverRig::drainEvents();
    ASSERT_TRUE(done);
    EXPECT_FALSE(p.panel().isVisible());
    EXPECT_FALSE(p.state().isPopoverContentMounted());
    EXPECT_FALSE(p.state().isPopoverPanelVisible());
    EXPECT_EQ(p.root().mountedTabs().size(), 3u);
    // The panel ends the pass at full opacity.
    EXPECT_EQ(p.panel().windowOpacity(), 1.0);

    p.host->show();
    EXPECT_NE(p.root().tabView(MenuBarRootView::Tab::history), nullptr) << "the first showing finds every tab built";
    EXPECT_NE(p.root().tabView(MenuBarRootView::Tab::settings), nullptr);
}
