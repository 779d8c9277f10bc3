/*
 * Tests the menu bar popover's root view in two layers. First come table checks of the static
 * layout rules that read only a LayoutState: content size, resize animation, window background
 * drag, the Now tab symbol and tab ids. Then the live view is built in a PopoverRig and driven
 * through selectTab, the host's show and close, and AppState changes such as starting and ending a
 * recovery, with mounted tabs, overlays and covers read back. The animation tests route the root's
 * time source to a ManualAnimationTime so fades and symbol replacements advance only when the test
 * advances it, though some steps still wait on real timers through the event loop. The last test
 * builds the popover through MenuBarController instead of the rig.
 */
#include "PopoverRig.h"
#include "about/SupportThankYouSheet.h"
#include "app/AppState.h"
#include "design/Environment.h"
#include "design/ManualAnimationTime.h"
#include "design/PlainInteractiveButtonStyle.h"
#include "menubar/DashboardView.h"
#include "menubar/MenuBarController.h"
#include "menubar/MenuBarRootView.h"
#include "menubar/PopoverFadeCover.h"
#include "menubar/PopoverTabSurface.h"
#include "menubar/PopoverTabSymbol.h"
#include "support/QtPrinters.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QPointer>
#include <gtest/gtest.h>

using Tab = MenuBarRootView::Tab;

TEST(RootViewLayoutTest, ContentSizeResizeAnimationAndDragByState)
{
    // Each row pairs one LayoutState with the three results expected from the static layout
    // functions.
    struct Case {
        const char* label;
        MenuBarRootView::LayoutState state;
        QSize size;
        bool animate;
        bool drag;
    };
    // Fills in the selected tab, the tab shown before the switch and the measured dashboard
    // height; every other field keeps its LayoutState default.
    auto state = [](Tab selected, Tab before, double measured) {
        MenuBarRootView::LayoutState s;
        s.selectedTab = selected;
        s.tabBeforeSwitch = before;
        s.measuredDashboardContentHeight = measured;
        return s;
    };
    // Each special state starts from the helper and sets one extra field on top.
    MenuBarRootView::LayoutState onboarding = state(Tab::dashboard, Tab::dashboard, 300);
    onboarding.showOnboarding = true;
    MenuBarRootView::LayoutState recovery = state(Tab::history, Tab::settings, 300);
    recovery.recoveryType = RecoveryType::walk;
    MenuBarRootView::LayoutState reflection = state(Tab::settings, Tab::history, 0);
    reflection.showReflectionPrompt = true;
    MenuBarRootView::LayoutState reduced = state(Tab::dashboard, Tab::history, 300);
    reduced.reduceMotion = true;
    // A dashboard measured at 300 gives height 366, while 0 (not measured yet) and 600 both give
    // 544, so 544 is the most the content can reach. Switching between Moments and Settings in
    // either direction is the only tab switch that does not animate. Reduce Motion stops the
    // animation even for a switch into Now. The after-break question case also has Settings
    // selected, so its refused drag does not tell the flag and the tab apart.
    const Case cases[] = {
        { "dashboard not measured yet", state(Tab::dashboard, Tab::dashboard, 0), QSize(360, 544), true, true },
        { "dashboard measured at 300", state(Tab::dashboard, Tab::dashboard, 300), QSize(360, 366), true, true },
        { "dashboard measured at 600", state(Tab::dashboard, Tab::dashboard, 600), QSize(360, 544), true, true },
        { "Moments to Settings", state(Tab::settings, Tab::history, 300), QSize(360, 544), false, false },
        { "Settings to Moments", state(Tab::history, Tab::settings, 300), QSize(360, 544), false, true },
        { "Now to Moments", state(Tab::history, Tab::dashboard, 300), QSize(360, 544), true, true },
        { "Settings to Now", state(Tab::dashboard, Tab::settings, 300), QSize(360, 366), true, true },
        { "first-run screen", onboarding, QSize(380, 440), true, false },
        { "a break runs", recovery, QSize(360, 544), true, true },
        { "after-break question", reflection, QSize(360, 544), true, false },
        { "Reduce Motion", reduced, QSize(360, 366), false, true },
    };
    for (const Case& c : cases) {
        // Tags any failure with the row's label, so a failing row can be told from the others.
        SCOPED_TRACE(c.label);
        // All three functions are static and need no widget, only the state.
        EXPECT_EQ(MenuBarRootView::contentSize(c.state), c.size);
        EXPECT_EQ(MenuBarRootView::animateResize(c.state), c.animate);
        EXPECT_EQ(MenuBarRootView::allowsWindowBackgroundDrag(c.state), c.drag);
    }
}

TEST(RootViewLayoutTest, NowTabSymbol)
{
    struct Case {
        const char* label;
        Tab selected;
        std::optional<RecoveryType> recovery;
        bool prompt;
        CognitiveLoadLevel level;
        const char* symbol;
    };
    // A running break wins over everything else and breathe shows "wind". A waiting prompt shows
    // the bell only while another tab is selected. Otherwise the load level picks the symbol,
    // whichever tab is selected.
    const Case cases[] = {
        { "fresh", Tab::dashboard, std::nullopt, false, CognitiveLoadLevel::fresh, "circle.dotted" },
        { "focused", Tab::dashboard, std::nullopt, false, CognitiveLoadLevel::focused, "circle" },
        { "fatigued", Tab::dashboard, std::nullopt, false, CognitiveLoadLevel::fatigued, "circle.bottomhalf.filled" },
        { "overloaded", Tab::history, std::nullopt, false, CognitiveLoadLevel::overloaded,
            "exclamationmark.circle.fill" },
        { "prompt waits, Now selected", Tab::dashboard, std::nullopt, true, CognitiveLoadLevel::focused, "circle" },
        { "prompt waits elsewhere", Tab::settings, std::nullopt, true, CognitiveLoadLevel::focused, "bell.badge.fill" },
        { "break beats prompt", Tab::settings, RecoveryType::run, true, CognitiveLoadLevel::focused, "figure.run" },
        { "breathing shows the wind", Tab::dashboard, RecoveryType::breathe, false, CognitiveLoadLevel::fresh, "wind" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        MenuBarRootView::LayoutState state;
        state.selectedTab = c.selected;
        state.recoveryType = c.recovery;
        state.promptWaits = c.prompt;
        state.level = c.level;
        EXPECT_EQ(MenuBarRootView::dashboardTabSymbol(state), QString::fromLatin1(c.symbol));
    }
}

TEST(RootViewLayoutTest, TabIdentities)
{
    // Every tab's id turns back into the same tab. The capitalised "Dashboard" is not an id and
    // gives nullopt, and the history tab's title is "Moments".
    for (Tab tab : MenuBarRootView::allTabs)
        EXPECT_EQ(MenuBarRootView::tabFromId(MenuBarRootView::id(tab)), tab);
    EXPECT_EQ(MenuBarRootView::tabFromId(QStringLiteral("Dashboard")), std::nullopt);
    EXPECT_EQ(MenuBarRootView::title(Tab::history), QStringLiteral("Moments"));
}

TEST(RootViewTest, SelectingATabMountsItRefreshesHistoryAndAsksForHoverRefresh)
{
    std::vector<int> tokens;
    PopoverContentFactory factory;
    // Records each token the root passes to the history refresh, so it can be checked against
    // historyRefreshToken.
    factory.refreshHistory = [&](QWidget*, int token) { tokens.push_back(token); };
    PopoverRig p(factory);
    p.host->show();
    MenuBarRootView& root = p.root();
    int hoverRefreshes = 0;
    QObject::connect(&root, &MenuBarRootView::hoverRefreshRequested, [&] { ++hoverRefreshes; });

    // Dashboard is already selected after the first showing, so this call emits no hover refresh.
    root.selectTab(Tab::dashboard);
    PopoverRig::drainEvents();
    EXPECT_EQ(hoverRefreshes, 0) << "the selected tab again changes nothing";

    // Selecting Moments mounts its view, raises the refresh token from 0 to 1 and passes that
    // token to the factory hook.
    root.selectTab(Tab::history);
    EXPECT_EQ(root.historyRefreshToken(), 1);
    EXPECT_EQ(tokens.back(), 1);
    EXPECT_TRUE(root.mountedTabs().contains(Tab::history));
    EXPECT_EQ(root.tabBeforeSwitch(), Tab::dashboard);
    ASSERT_NE(root.tabView(Tab::history), nullptr);
    EXPECT_TRUE(root.tabView(Tab::history)->isVisible());
    EXPECT_FALSE(root.tabView(Tab::dashboard)->isVisible()) << "kept built, but out of sight";
    // The second hover refresh comes later than the first, so the event loop runs for up to two
    // seconds until both have arrived.
    QElapsedTimer waited;
    waited.start();
    while (hoverRefreshes < 2 && waited.elapsed() < 2000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    EXPECT_EQ(hoverRefreshes, 2) << "twice: at once and a moment later";

    // Moments to Settings neither animates nor allows dragging; Settings to Now animates again, as
    // in the layout table.
    root.selectTab(Tab::settings);
    EXPECT_FALSE(MenuBarRootView::animateResize(root.layoutState()));
    EXPECT_FALSE(MenuBarRootView::allowsWindowBackgroundDrag(root.layoutState()));
    root.selectTab(Tab::dashboard);
    EXPECT_TRUE(MenuBarRootView::animateResize(root.layoutState()));

    // Selecting Moments a second time makes the token 2, and the showing with Moments selected
    // makes it 3.
    root.selectTab(Tab::history);
    p.host->close();
    p.host->show();
    PopoverRig::drainEvents();
    EXPECT_EQ(root.historyRefreshToken(), 3) << "each showing with Moments selected reloads it";
}

TEST(RootViewTest, ContentStaysBuiltWhileHiddenAndWhatKeepsStateIsBuiltAnewForEachShowing)
{
    PopoverRig p;
    MenuBarRootView& root = p.root();
    // Content is built by the first showing, not when the rig is made.
    EXPECT_FALSE(root.isContentBuilt()) << "nothing before the first showing";
    p.host->show();
    PopoverRig::drainEvents();
    // A QPointer goes null when its widget is deleted, which is how the test sees that history and
    // settings were replaced on close.
    QPointer<DashboardView> dashboard = root.dashboard();
    QPointer<QWidget> history = root.tabView(Tab::history);
    QPointer<QWidget> settings = root.tabView(Tab::settings);
    ASSERT_TRUE(dashboard && history && settings);
    root.selectTab(Tab::settings);
    EXPECT_TRUE(Environment::ambientAnimationsEnabled(settings));

    p.host->close();
    PopoverRig::drainEvents();
    EXPECT_EQ(root.dashboard(), dashboard) << "kept while hidden";
    // Hiding switches ambient animations off for the rebuilt settings view; showing switches them
    // back on.
    EXPECT_FALSE(Environment::ambientAnimationsEnabled(root.tabView(Tab::settings))) << "no motion while hidden";
    EXPECT_TRUE(settings.isNull() && history.isNull()) << "the tabs with state of their own are built anew";
    // A replacement settings view already exists right after the close, before the next showing.
    ASSERT_NE(root.tabView(Tab::settings), nullptr);
    settings = root.tabView(Tab::settings);

    p.host->show();
    EXPECT_EQ(root.selectedTab(), Tab::settings) << "the root's own state survives";
    EXPECT_EQ(root.tabView(Tab::settings), settings) << "the showing finds it built";
    EXPECT_TRUE(settings->isVisible());
    EXPECT_TRUE(Environment::ambientAnimationsEnabled(settings));

    // Reopened before the event loop turned: no state carries over either.
    p.host->close();
    // Closing and showing again without draining events still replaces the settings view, and the
    // new one is visible at once.
    p.host->show();
    ASSERT_NE(root.tabView(Tab::settings), nullptr);
    EXPECT_NE(root.tabView(Tab::settings), settings.data());
    EXPECT_TRUE(root.tabView(Tab::settings)->isVisible());
}

TEST(RootViewTest, FirstRunScreenUntilOnboardingIsDoneAndSettingsLink)
{
    std::function<void()> complete;
    PopoverContentFactory factory;
    // Keeps the onboarding completion callback so the test can finish onboarding later.
    factory.onboarding = [&](AppState&, std::function<void()> onComplete, QWidget* parent) {
        complete = std::move(onComplete);
        return new QWidget(parent);
    };
    PopoverRig p(factory);
    // With onboarding not completed, the first showing puts up the first-run screen at 380 by 440.
    p.rig.permissions->completedOnboarding = false;
    p.host->show();
    PopoverRig::drainEvents();
    MenuBarRootView& root = p.root();
    ASSERT_TRUE(root.showOnboarding());
    EXPECT_NE(root.onboardingView(), nullptr);
    EXPECT_EQ(MenuBarRootView::contentSize(root.layoutState()), QSize(380, 440));

    // openSettings leaves the first-run screen for Settings for this showing only; the next
    // showing brings it back while onboarding is still not completed.
    root.openSettings();
    EXPECT_FALSE(root.showOnboarding());
    EXPECT_EQ(root.selectedTab(), Tab::settings);
    p.host->close();
    p.host->show();
    PopoverRig::drainEvents();
    EXPECT_TRUE(root.showOnboarding()) << "the next showing brings the first-run screen back";

    ASSERT_TRUE(complete);
    // Running the captured completion hides the first-run screen, and the Settings view is built.
    complete();
    EXPECT_FALSE(root.showOnboarding());
    EXPECT_NE(root.tabView(Tab::settings), nullptr);
}

TEST(RootViewTest, BreakCoversEverythingAndTheQuestionCoversTheTabsOnly)
{
    PopoverRig p;
    p.host->show();
    MenuBarRootView& root = p.root();
    // The break cover appears as soon as startRecovery returns and fills the full content height
    // of 544.
    p.state().startRecovery(RecoveryType::eyes);
    ASSERT_NE(root.recoveryCover(), nullptr);
    EXPECT_EQ(root.recoveryCover()->geometry().height(), 544);
    EXPECT_EQ(MenuBarRootView::contentSize(root.layoutState()).height(), 544);

    // Ending the break with true leads into the reflection question. Its overlay starts at
    // tabBarHeight, below the tab bar, so it covers the tabs only.
    p.state().endRecovery(true);
    PopoverRig::drainEvents();
    EXPECT_EQ(root.recoveryCover(), nullptr);
    ASSERT_TRUE(p.state().showReflectionPrompt());
    ASSERT_NE(root.reflectionOverlay(), nullptr);
    EXPECT_EQ(root.reflectionOverlay()->mapTo(&root, QPoint(0, 0)).y(), MenuBarRootView::tabBarHeight);
    EXPECT_TRUE(root.tabButton(Tab::history)->parentWidget()->testAttribute(Qt::WA_TransparentForMouseEvents))
        << "the tab bar takes no clicks while the question waits";
}

TEST(RootViewTest, ThankYouSheetFollowsTheFlagAndItsDoneClearsIt)
{
    std::function<void()> done;
    PopoverContentFactory factory;
    // Keeps the sheet's done callback; calling it clears the AppState flag, and the sheet is gone
    // once events are drained.
    factory.thankYouSheet = [&](std::function<void()> onDone, QWidget* parent) {
        done = std::move(onDone);
        return new QWidget(parent);
    };
    PopoverRig p(factory);
    p.host->show();
    p.state().setShowSupportThankYou(true);
    ASSERT_NE(p.root().thankYouSheet(), nullptr);
    done();
    PopoverRig::drainEvents();
    EXPECT_FALSE(p.state().showSupportThankYou());
    EXPECT_EQ(p.root().thankYouSheet(), nullptr);
}

namespace {

QImage picture(QWidget& widget)
{
    // grab renders the widget into a pixmap; converting to one pixel format lets two pictures be
    // compared with ==.
    return widget.grab().toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

QImage symbolPicture(const QString& name, const QColor& color)
{
    // Reference picture of a standalone symbol at size 12 and medium weight with the given name
    // and colour, to compare with the tab bar's symbol.
    PopoverTabSymbol symbol(12, SymbolWeight::medium);
    symbol.resize(symbol.sizeHint());
    symbol.setColor(color);
    symbol.setName(name, false);
    return picture(symbol);
}

}

TEST(RootViewTest, TheBreakAndTheQuestionFadeInAndOutUnlessReduceMotionIsOn)
{
    ManualAnimationTime time;
    PopoverRig p;
    p.host->show();
    MenuBarRootView& root = p.root();
    // From here on, the root's fades and replacements move only when time.advance is called.
    Environment::setTimeSource(&root, &time);
    auto* surface = root.findChild<PopoverTabSurface*>();
    ASSERT_NE(surface, nullptr);
    PopoverFadeCover* cover = surface->fadeCover();

    p.state().startRecovery(RecoveryType::eyes);
    ASSERT_NE(root.recoveryCover(), nullptr) << "the break is live under the fade at once";
    EXPECT_TRUE(cover->isFading());
    EXPECT_DOUBLE_EQ(cover->coverOpacity(), 1.0);
    // Among siblings, a later child paints on top, so the cover's higher index means the dashboard
    // picture hides the break.
    EXPECT_GT(surface->children().indexOf(cover), surface->children().indexOf(root.recoveryCover()))
        << "the picture of the dashboard lies over the break";
    // Half opacity at 0.2 s on a symmetric curve puts the whole fade at about 0.4 s. The later
    // advance to 0.41 s in total ends it.
    time.advance(0.2);
    EXPECT_NEAR(cover->coverOpacity(), 0.5, 0.01) << "half way on an ease-in-out curve";
    // The cover goes on the frame after the fade ended; frames come from a real timer.
    auto waitForCoverToGo = [cover] {
        QElapsedTimer waited;
        waited.start();
        while (cover->isVisible() && waited.elapsed() < 2000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    };
    time.advance(0.21);
    EXPECT_FALSE(cover->isFading());
    waitForCoverToGo();
    EXPECT_FALSE(cover->isVisible());

    // The break ends into the question: one fade out of the break and into the question.
    p.state().endRecovery(true);
    ASSERT_TRUE(p.state().showReflectionPrompt());
    EXPECT_TRUE(cover->isFading());
    time.advance(0.5);
    waitForCoverToGo();
    EXPECT_FALSE(cover->isVisible());

    // With Reduce Motion forced on, the break cover appears and the fade cover never shows.
    Environment::setReduceMotionOverride(&root, true);
    p.state().startRecovery(RecoveryType::walk);
    EXPECT_NE(root.recoveryCover(), nullptr);
    EXPECT_FALSE(cover->isVisible()) << "Reduce Motion: at once";
}

TEST(RootViewTest, TheSelectedTabReplacesItsSymbolWithTheEffectOthersAtOnce)
{
    ManualAnimationTime time;
    PopoverRig p;
    p.host->show();
    MenuBarRootView& root = p.root();
    Environment::setTimeSource(&root, &time);
    auto* surface = root.findChild<PopoverTabSurface*>();
    ASSERT_NE(surface, nullptr);
    // The Now tab's symbol widget; at the fresh level it starts as "circle.dotted".
    PopoverTabSymbol* now = surface->tabSymbol(Tab::dashboard);
    const QString before = now->name();
    ASSERT_EQ(before, QStringLiteral("circle.dotted"));

    p.state().startRecovery(RecoveryType::eyes);
    EXPECT_EQ(now->name(), QStringLiteral("eye.fill"));
    ASSERT_TRUE(now->isReplacing());
    // At the start of a replacement the widget looks exactly like the old symbol. At 0.3 s it
    // matches neither symbol, and after 0.61 s in total it matches the new one.
    EXPECT_EQ(picture(*now), symbolPicture(before, now->color())) << "the replacement starts from the old symbol";
    time.advance(0.3);
    const QImage halfway = picture(*now);
    EXPECT_NE(halfway, symbolPicture(before, now->color()));
    EXPECT_NE(halfway, symbolPicture(QStringLiteral("eye.fill"), now->color()));
    time.advance(0.31);
    EXPECT_FALSE(now->isReplacing());
    EXPECT_EQ(picture(*now), symbolPicture(QStringLiteral("eye.fill"), now->color()));

    // Not selected: the Now symbol changes at once.
    root.selectTab(Tab::history);
    p.state().endRecovery(false);
    EXPECT_EQ(now->name(), QStringLiteral("circle.dotted"));
    EXPECT_FALSE(now->isReplacing());

    root.selectTab(Tab::dashboard);
    // Back on Now with Reduce Motion forced on, the change is immediate too.
    Environment::setReduceMotionOverride(&root, true);
    p.state().startRecovery(RecoveryType::run);
    EXPECT_EQ(now->name(), QStringLiteral("figure.run"));
    EXPECT_FALSE(now->isReplacing()) << "Reduce Motion: at once";
}

// The popover as the program builds it, with the link's two steps: the flag, then the showing.
TEST(RootViewTest, TheSupportLinkShowsTheThankYouSheetOverThePopoverAndDoneClosesOnlyTheSheet)
{
    // A real controller with its own popover host is used here instead of the PopoverRig.
    AppStateRig rig;
    rig.make();
    MenuBarController controller;
    controller.setup(*rig.state, nullptr);
    // Counts only visible sheets, so a hidden sheet among the root view's children reads as none.
    const auto visibleSheet = [&]() -> SupportThankYouSheet* {
        for (SupportThankYouSheet* sheet : controller.popover()->rootView()->findChildren<SupportThankYouSheet*>()) {
            if (sheet->isVisible())
                return sheet;
        }
        return nullptr;
    };

    // Sets the flag first and then shows the popover, the two steps the support link takes.
    rig.state->setShowSupportThankYou(true);
    controller.showPopover();
    PopoverHost* host = controller.popover();
    ASSERT_TRUE(host->isShown());
    SupportThankYouSheet* sheet = visibleSheet();
    ASSERT_NE(sheet, nullptr);
    EXPECT_EQ(sheet->width(), SupportThankYouSheet::sheetWidth);
    const QRect popover = host->rootView()->rect();
    // The sheet's centre, mapped into root view coordinates, must lie within one pixel of the
    // popover's horizontal centre; the pixel allows for integer rounding of the two centres.
    EXPECT_LE(std::abs(sheet->mapTo(host->rootView(), sheet->rect().center()).x() - popover.center().x()), 1)
        << "centred over the popover";

    // Done clears the flag and hides the sheet while the host stays shown.
    sheet->doneButton()->click();
    PopoverRig::drainEvents();
    EXPECT_FALSE(rig.state->showSupportThankYou());
    EXPECT_EQ(visibleSheet(), nullptr);
    EXPECT_TRUE(host->isShown()) << "the popover underneath stays open";

    // Setting the flag and calling showPopover again on the open popover shows the sheet once
    // more.
    rig.state->setShowSupportThankYou(true);
    controller.showPopover();
    EXPECT_NE(visibleSheet(), nullptr) << "the next link shows it again";
}
