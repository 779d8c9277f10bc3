/*
 * Tests the tray context menu in three layers: the item model built from a ContextMenuState, the
 * actions that carry out each command on a real AppState over fakes, and the QMenu adapter. The
 * adapter turns items into actions and holds popover suppression while the menu is open. outline()
 * flattens the item tree into text so whole menus compare as lists, with the shared groups spelled
 * out once below. MenuRig and AdapterRig start an AppStateRig before building anything on its
 * state. Several tests pump the event loop with drain() before checking changes that follow the
 * state.
 */
#include "app/AppState.h"
#include "menubar/ContextMenuActions.h"
#include "menubar/ContextMenuModel.h"
#include "menubar/MenuBarContextMenu.h"
#include "menubar/MenuBarController.h"
#include "menubar/MenuBarRootView.h"
#include "menubar/PopoverHost.h"
#include "menubar/PopoverSuppression.h"
#include "model/UserDefaults.h"
#include "persistence/ModelContext.h"
#include "persistence/StoredRecoverySession.h"
#include "support/AppPrinters.h"
#include "support/AppStateRig.h"
#include "support/DatePrinter.h"
#include "support/QtPrinters.h"

#include <QAction>
#include <QCoreApplication>
#include <QCursor>
#include <QGuiApplication>
#include <QMenu>
#include <QScreen>
#include <gtest/gtest.h>

namespace {

// One line per item: "Title", "-" for a separator, "[Title]" for a disabled label, "(x) Title" for a check
// item, "> Title" for a submenu followed by its items indented.
QStringList outline(const QList<ContextMenuItem>& items, const QString& indent = {})
{
    QStringList lines;
    for (const ContextMenuItem& item : items) {
        switch (item.kind) {
        case ContextMenuItem::Kind::separator:
            lines << indent + QStringLiteral("-");
            break;
        case ContextMenuItem::Kind::label:
            lines << indent + QStringLiteral("[%1]").arg(item.title);
            break;
        case ContextMenuItem::Kind::submenu:
            lines << indent + QStringLiteral("> ") + item.title;
            // Submenu children follow their parent line, indented two more spaces per level, so
            // nested groups keep their shape in the flat list.
            lines << outline(item.children, indent + QStringLiteral("  "));
            break;
        case ContextMenuItem::Kind::command:
            // A command with no checked value is a plain item. Only when the value is set does the
            // line carry an "(x)" or "( )" mark.
            if (item.checked)
                lines << indent + (*item.checked ? QStringLiteral("(x) ") : QStringLiteral("( ) ")) + item.title;
            else
                lines << indent + item.title;
            break;
        }
    }
    return lines;
}

// The submenu's own items are indented. The last "-" is the top-level separator that follows the
// submenu.
const QStringList pauseGroup { "> Pause Monitoring", "  Until I resume", "  30 minutes", "  1 hour", "  2 hours", "  -",
    "  Pause and end session", "-" };
// Launch at Login is unchecked and Show in Taskbar is checked because the test states leave
// launch-at-login off and turn show-in-dock on.
const QStringList breakSection { "[Take a Break]", "Walk \u00B7 10 min", "Run \u00B7 25 min", "Stretch \u00B7 3 min",
    "Hydration \u00B7 1 min", "Eyes \u00B7 20 sec", "Breathe \u00B7 2 min", "-", "Settings\u2026", "-",
    "( ) Launch at Login", "(x) Show in Taskbar", "-" };
const QStringList tail { "Send Feedback\u2026", "Show Welcome Tour\u2026", "About Sorvane", "-", "Quit Sorvane" };

// Searches only the top level and returns the first item with the command, or null. Items inside
// submenus are not reached.
const ContextMenuItem* find(const QList<ContextMenuItem>& items, ContextMenuCommand command)
{
    for (const ContextMenuItem& item : items) {
        if (item.command == command)
            return &item;
    }
    return nullptr;
}

}

TEST(ContextMenuModelTest, ShowsTheGroupsTheStateCallsFor)
{
    struct Case {
        const char* name;
        ContextMenuState state;
        QStringList expected;
    };
    ContextMenuState base;
    base.header = QStringLiteral("Sorvane \u2014 Fresh");
    base.isShowInDockEnabled = true;

    ContextMenuState runRunning = base;
    runRunning.header = QStringLiteral("Run \u2014 24:10");
    runRunning.runningBreak = RecoveryType::run;
    runRunning.waitingPrompt = RecoveryType::walk; // a running break hides any prompt
    runRunning.recommendedRecovery = RecoveryType::breathe; // and the start-recommended item

    ContextMenuState runPrompt = base;
    runPrompt.waitingPrompt = RecoveryType::run;

    ContextMenuState promptAndBreathe = base;
    promptAndBreathe.waitingPrompt = RecoveryType::walk;
    promptAndBreathe.recommendedRecovery = RecoveryType::breathe;

    ContextMenuState paused = base;
    paused.header = QStringLiteral("Sorvane \u2014 monitoring paused");
    paused.isMonitoringPaused = true;

    ContextMenuState withUpdater = base;
    withUpdater.canCheckForUpdates = true;

    // Order traced from these cases: header label and separator; then a running break or a
    // waiting-prompt group; then the pause submenu, which becomes Resume Monitoring when paused;
    // then a start-recommended item, hidden while a break runs; then the break section and
    // settings. Check for Updates appears just before the tail, and only when the state allows it.
    const Case cases[] = {
        { "run break running", runRunning,
            QStringList { "[Run \u2014 24:10]", "-", "End Run Break", "-" } + pauseGroup + breakSection + tail },
        { "waiting run prompt", runPrompt,
            QStringList {
                "[Sorvane \u2014 Fresh]", "-", "Go for a Run", "Snooze 15 Minutes", "Dismiss Suggestion", "-" }
                + pauseGroup + breakSection + tail },
        { "walk prompt and a breathe recommendation", promptAndBreathe,
            QStringList {
                "[Sorvane \u2014 Fresh]", "-", "Take Walk Break", "Snooze 15 Minutes", "Dismiss Suggestion", "-" }
                + pauseGroup + QStringList { "Start Breathe Break", "-" } + breakSection + tail },
        { "paused", paused,
            QStringList { "[Sorvane \u2014 monitoring paused]", "-", "Resume Monitoring", "-" } + breakSection + tail },
        { "no updater, nothing waiting", base,
            QStringList { "[Sorvane \u2014 Fresh]", "-" } + pauseGroup + breakSection + tail },
        { "with updater", withUpdater,
            QStringList { "[Sorvane \u2014 Fresh]", "-" } + pauseGroup + breakSection
                + QStringList { "Check for Updates\u2026" } + tail },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(outline(ContextMenuModel::build(c.state)), c.expected);
    }
}

TEST(ContextMenuModelTest, BreakItemsCarryTheirTypeAndSymbolAndTheSectionFollowsTheRecommendation)
{
    ContextMenuState state;
    state.recommendedRecovery = RecoveryType::breathe;
    const QList<ContextMenuItem> items = ContextMenuModel::build(state);

    // A recommendation alone, without a waiting prompt, is enough for the start-recommended item,
    // and that item carries the recommended type.
    const ContextMenuItem* recommended = find(items, ContextMenuCommand::startRecommendedBreak);
    ASSERT_TRUE(recommended);
    EXPECT_EQ(recommended->recoveryType, RecoveryType::breathe);

    QList<std::pair<RecoveryType, QString>> breaks;
    QString sectionSymbol;
    for (const ContextMenuItem& item : items) {
        if (item.command == ContextMenuCommand::startBreak)
            breaks.append({ *item.recoveryType, item.symbolName });
        // The "Take a Break" label's symbol follows the recommendation, so it takes breathe's
        // symbol here. Without a recommendation the symbol name is "leaf".
        if (item.kind == ContextMenuItem::Kind::label && item.title == QStringLiteral("Take a Break"))
            sectionSymbol = item.symbolName;
    }
    // Break items appear in this fixed type order, each with its own symbol name.
    const QList<std::pair<RecoveryType, QString>> expected { { RecoveryType::walk, "figure.walk" },
        { RecoveryType::run, "figure.run" }, { RecoveryType::stretch, "figure.flexibility" },
        { RecoveryType::hydration, "drop.fill" }, { RecoveryType::eyes, "eye.fill" },
        { RecoveryType::breathe, "lungs.fill" } };
    EXPECT_EQ(breaks, expected);
    EXPECT_EQ(sectionSymbol, QStringLiteral("lungs.fill")) << "the menu shows lungs for breathe, never wind";
    EXPECT_EQ(ContextMenuModel::recommendedSymbolName(std::nullopt), QStringLiteral("leaf"));
}

// ---------------------------------------------------------------------------------------------------
// Actions on a real AppState over fakes, with the real menu-bar controller for the popover.

namespace {

struct MenuRig {
    MenuRig()
    {
        rig.start();
        // The window hooks only count calls, so the tests can see which window a command reached.
        menuBar.setup(*rig.state, nullptr);
        ContextMenuActions::Windows windows;
        windows.showAbout = [this] { ++aboutCount; };
        windows.showFeedback = [this] { ++feedbackCount; };
        windows.showWelcomeTour = [this](AppState&) { ++tourCount; };
        windows.quit = [this] { ++quitCount; };
        // The actions get the rig's fake clock, so pause end times below are computed from it.
        actions = std::make_unique<ContextMenuActions>(state(), menuBar, rig.application, rig.clock, windows);
    }

    AppState& state() { return *rig.state; }
    static void drain()
    {
        // Several passes let events posted while earlier ones are handled also run before the test
        // checks results.
        for (int pass = 0; pass < 4; ++pass)
            QCoreApplication::processEvents();
    }

    AppStateRig rig;
    MenuBarController menuBar;
    std::unique_ptr<ContextMenuActions> actions;
    int aboutCount { 0 };
    int feedbackCount { 0 };
    int tourCount { 0 };
    int quitCount { 0 };
};

}

TEST(ContextMenuActionsTest, PauseChoicesSetTheEndTimeFromNowAndKeepOrEndTheSession)
{
    struct Case {
        ContextMenuCommand command;
        std::optional<double> pausedFor;
        FocusSessionState sessionAfter;
    };
    const Case cases[] = {
        { ContextMenuCommand::pauseUntilResume, std::nullopt, FocusSessionState::paused },
        { ContextMenuCommand::pause30Minutes, 1800, FocusSessionState::paused },
        { ContextMenuCommand::pause1Hour, 3600, FocusSessionState::paused },
        { ContextMenuCommand::pause2Hours, 7200, FocusSessionState::paused },
        { ContextMenuCommand::pauseAndEndSession, std::nullopt, FocusSessionState::inactive },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.command));
        // Each case gets a fresh rig, so one pause cannot carry into the next.
        MenuRig m;
        // Work followed by a tick makes the focus session active, so each command either keeps it
        // paused or ends it.
        m.rig.work();
        m.rig.tick();
        ASSERT_EQ(m.state().sessionState(), FocusSessionState::active);
        const Date now = m.rig.clock.now();

        m.actions->perform(c.command);
        EXPECT_TRUE(m.state().isMonitoringPaused());
        // Timed pauses end at the fake clock's now plus the chosen length, e.g. 30 minutes is now
        // + 1800 s. The indefinite pause and the pause that ends the session have no end time.
        EXPECT_EQ(m.state().monitoringPausedUntil(),
            c.pausedFor ? std::optional<Date>(now + *c.pausedFor) : std::optional<Date>());
        EXPECT_EQ(m.state().sessionState(), c.sessionAfter);

        m.actions->perform(ContextMenuCommand::resumeMonitoring);
        EXPECT_FALSE(m.state().isMonitoringPaused());
    }
}

TEST(ContextMenuActionsTest, SettingsFreesTheSuppressionAndOpensThePopoverOnItsSettingsTab)
{
    MenuRig m;
    // Prewarming and draining make sure a popover exists before settings is opened.
    m.menuBar.prewarmPanel();
    MenuRig::drain();
    // A full-screen prompt holds the popover away.
    m.menuBar.popoverSuppression().begin();
    ASSERT_TRUE(m.menuBar.isPopoverSuppressed());
    const int activations = m.rig.application.activateCount;

    m.actions->perform(ContextMenuCommand::openSettings);
    MenuRig::drain();

    // Opening settings activates the application exactly once and drops every suppression level,
    // then shows the popover on its settings tab.
    EXPECT_EQ(m.rig.application.activateCount, activations + 1);
    EXPECT_FALSE(m.menuBar.isPopoverSuppressed());
    EXPECT_EQ(m.menuBar.popoverSuppression().depth(), 0);
    ASSERT_TRUE(m.menuBar.popover());
    EXPECT_TRUE(m.menuBar.popover()->isShown());
    ASSERT_TRUE(m.menuBar.popover()->rootView());
    EXPECT_EQ(m.menuBar.popover()->rootView()->selectedTab(), MenuBarRootView::Tab::settings);
}

TEST(ContextMenuActionsTest, ABreakStartedFromTheMenuEndsAndRecordsTheBreakTheBannerHosts)
{
    MenuRig m;
    AppState& state = m.state();
    const RecoveryPrompt prompt { QUuid::createUuid(), RecoveryTriggerLevel::recommended,
        QStringLiteral("Time to move"), QStringLiteral("You've been at it a while."), RecoveryType::walk, 600, {},
        std::nullopt };
    // The prompt is made active and delivered, and the fake presenter reports showing it, so the
    // state sees a banner on screen.
    state.recoveryService().activePrompt = prompt;
    state.recoveryService().onPromptDelivered(prompt);
    state.syncRecoveryState();
    m.rig.presenter.presenting = true;
    m.rig.presenter.onSucceeded();
    // The banner hosts the break; its closing reports in as the real window does.
    m.rig.presenter.onWindowClosed = [&] {
        if (state.activeRecovery())
            state.interruptWindowDidClose(prompt.id);
    };
    // Accepting turns the prompt into a walk break in the same window, so nothing is dismissed
    // yet.
    m.actions->perform(ContextMenuCommand::acceptPrompt);
    ASSERT_EQ(state.activeRecovery()->type, RecoveryType::walk);
    EXPECT_EQ(m.rig.presenter.dismissCount, 0) << "accepting keeps the window, which turns into the break";
    // A minute passes, so the walk has run but not finished when it is replaced.
    m.rig.tick(60);
    const int dismissals = m.rig.presenter.dismissCount;

    // Starting another break ends the walk: breathe starts with its full 120 s, the old banner is
    // dismissed, and the walk is stored as one unfinished row.
    m.actions->perform(ContextMenuCommand::startBreak, RecoveryType::breathe);

    ASSERT_TRUE(state.activeRecovery());
    EXPECT_EQ(state.activeRecovery()->type, RecoveryType::breathe);
    EXPECT_EQ(state.activeRecovery()->remaining, 120);
    EXPECT_GT(m.rig.presenter.dismissCount, dismissals) << "the banner of the old break closes";
    auto rows = m.rig.store.context().fetch<StoredRecoverySession>();
    ASSERT_TRUE(rows);
    ASSERT_EQ(rows->size(), 1u);
    EXPECT_EQ(rows->front()->typeRawValue, "walk");
    EXPECT_FALSE(rows->front()->wasCompleted);

    // A start without a type, as from a foreign item, changes nothing.
    m.actions->perform(ContextMenuCommand::startBreak);
    EXPECT_EQ(state.activeRecovery()->type, RecoveryType::breathe);
}

TEST(ContextMenuActionsTest, WindowCommandsReachTheirWindowsAndTogglesFlipTheirSetting)
{
    MenuRig m;
    m.actions->perform(ContextMenuCommand::showAbout);
    m.actions->perform(ContextMenuCommand::sendFeedback);
    m.actions->perform(ContextMenuCommand::showWelcomeTour);
    // Check for Updates reaches the rig's updater, counted by its user-check count, not the window
    // hooks.
    m.actions->perform(ContextMenuCommand::checkForUpdates);
    m.actions->perform(ContextMenuCommand::quit);
    EXPECT_EQ(m.aboutCount, 1);
    EXPECT_EQ(m.feedbackCount, 1);
    EXPECT_EQ(m.tourCount, 1);
    EXPECT_EQ(m.rig.updater->userCheckCount, 1);
    EXPECT_EQ(m.quitCount, 1);

    // Each toggle flips whatever the current value is, so the test reads the value first instead
    // of assuming a default.
    const bool dock = m.state().isShowInDockEnabled();
    m.actions->perform(ContextMenuCommand::toggleShowInDock);
    EXPECT_EQ(m.state().isShowInDockEnabled(), !dock);
    const bool login = m.state().isLaunchAtLoginEnabled();
    m.actions->perform(ContextMenuCommand::toggleLaunchAtLogin);
    EXPECT_EQ(m.state().isLaunchAtLoginEnabled(), !login);
}

// ---------------------------------------------------------------------------------------------------
// The QMenu adapter.

namespace {

struct AdapterRig {
    AdapterRig()
    {
        rig.start();
        actions = std::make_unique<ContextMenuActions>(
            *rig.state, menuBar, rig.application, rig.clock, ContextMenuActions::Windows {});
        // The adapter uses the menu bar's own suppression object, so depth checks here see exactly
        // what the adapter did.
        menu = std::make_unique<MenuBarContextMenu>(*rig.state, suppression, *actions);
    }

    QAction* action(const QString& text) const
    {
        // Searches top-level actions by exact text and returns the first match, or null.
        for (QAction* a : menu->menu()->actions()) {
            if (a->text() == text)
                return a;
        }
        return nullptr;
    }

    AppStateRig rig;
    MenuBarController menuBar;
    // Bound after menuBar is constructed, since members initialise in declaration order.
    PopoverSuppression& suppression { menuBar.popoverSuppression() };
    std::unique_ptr<ContextMenuActions> actions;
    std::unique_ptr<MenuBarContextMenu> menu;
};

}

TEST(MenuBarContextMenuTest, EscapesAmpersandsAndBuildsSubmenusChecksAndDisabledLabels)
{
    QMenu menu;
    ContextMenuState state;
    state.header = QStringLiteral("Tom & Jerry");
    state.isLaunchAtLoginEnabled = true;
    std::vector<std::pair<ContextMenuCommand, std::optional<RecoveryType>>> performed;
    MenuBarContextMenu::fill(menu, ContextMenuModel::build(state),
        [&](ContextMenuCommand command, std::optional<RecoveryType> type) { performed.emplace_back(command, type); });

    const QList<QAction*> actions = menu.actions();
    ASSERT_FALSE(actions.isEmpty());
    // The ampersand is doubled because QAction reads a single & as a mnemonic marker. The header
    // is disabled because it is a label.
    EXPECT_EQ(actions.front()->text(), QStringLiteral("Tom && Jerry"));
    EXPECT_FALSE(actions.front()->isEnabled());

    QAction* pause = nullptr;
    QAction* login = nullptr;
    QAction* eyes = nullptr;
    for (QAction* action : actions) {
        if (action->text() == QStringLiteral("Pause Monitoring"))
            pause = action;
        if (action->text() == QStringLiteral("Launch at Login"))
            login = action;
        if (action->text().startsWith(QStringLiteral("Eyes")))
            eyes = action;
    }
    ASSERT_TRUE(pause && pause->menu());
    // Six actions: the five pause choices plus the separator, which QMenu also holds as an action.
    EXPECT_EQ(pause->menu()->actions().size(), 6);
    ASSERT_TRUE(login);
    EXPECT_TRUE(login->isCheckable());
    EXPECT_TRUE(login->isChecked());
    ASSERT_TRUE(eyes);
    // The break item has an icon built from its symbol name.
    EXPECT_FALSE(eyes->icon().isNull());

    eyes->trigger();
    pause->menu()->actions().at(1)->trigger();
    ASSERT_EQ(performed.size(), 2u);
    // Triggering a break item passes its recovery type along with the command.
    EXPECT_EQ(performed[0], std::make_pair(ContextMenuCommand::startBreak, std::optional(RecoveryType::eyes)));
    EXPECT_EQ(performed[1].first, ContextMenuCommand::pause30Minutes);
}

TEST(MenuBarContextMenuTest, HoldsOneLevelOfSuppressionWhileOpenAndFollowsTheStateMeanwhile)
{
    AdapterRig a;
    QMenu& menu = *a.menu->menu();
    // The opening must count once even when announced twice, so the depth stays at 1.
    emit menu.aboutToShow();
    // A host may announce the same opening twice (method and event).
    emit menu.aboutToShow();
    EXPECT_EQ(a.suppression.depth(), 1);
    EXPECT_TRUE(a.menu->isOpen());
    // The header action is kept so the test can check that a state change updates it in place
    // rather than replacing it.
    QAction* header = menu.actions().front();

    // The header follows the tooltip in place; the same action stays.
    a.rig.work();
    a.rig.tick();
    MenuRig::drain();
    ASSERT_EQ(a.rig.state->sessionState(), FocusSessionState::active);
    EXPECT_EQ(menu.actions().front(), header);
    EXPECT_EQ(header->text(), a.rig.state->menuBarTooltipState().text());

    // A prompt changes the groups: the menu is rebuilt with its items.
    const RecoveryPrompt prompt { QUuid::createUuid(), RecoveryTriggerLevel::recommended, QStringLiteral("t"),
        QStringLiteral("m"), RecoveryType::run, 600, {}, std::nullopt };
    a.rig.state->recoveryService().activePrompt = prompt;
    a.rig.state->syncRecoveryState();
    MenuRig::drain();
    // A new prompt changes which groups exist, so the menu is rebuilt while open and the run
    // prompt's item appears.
    EXPECT_TRUE(a.action(QStringLiteral("Go for a Run")));

    // Closing gives the level back and starts a grace period. A second close does not push the
    // depth below zero.
    emit menu.aboutToHide();
    EXPECT_EQ(a.suppression.depth(), 0);
    EXPECT_TRUE(a.suppression.isInGrace());
    emit menu.aboutToHide();
    EXPECT_EQ(a.suppression.depth(), 0);
}

TEST(MenuBarContextMenuTest, AChosenItemOrAClickAfterAnUnannouncedCloseGivesTheLevelBack)
{
    AdapterRig a;
    QMenu& menu = *a.menu->menu();

    // A host that closed its exported menu without saying so: the next click on the icon ends the hold.
    emit menu.aboutToShow();
    ASSERT_EQ(a.suppression.depth(), 1);
    // A click on the tray icon while the menu counts as open releases the level.
    a.menu->statusItemClicked();
    EXPECT_EQ(a.suppression.depth(), 0);

    // Settings frees the popover at once; the close that follows does not bring the grace back.
    emit menu.aboutToShow();
    ASSERT_EQ(a.suppression.depth(), 1);
    QAction* settings = a.action(QStringLiteral("Settings\u2026"));
    ASSERT_TRUE(settings);
    // Settings releases suppression at once, so the close that follows finds nothing to release
    // and starts no grace period.
    settings->trigger();
    emit menu.aboutToHide();
    EXPECT_EQ(a.suppression.depth(), 0);
    EXPECT_FALSE(a.suppression.isInForce());
}

TEST(MenuBarContextMenuTest, AClosedMenuFollowsTheStateForHostsThatReadItWithoutOpeningIt)
{
    AdapterRig a;
    ASSERT_FALSE(a.menu->isOpen());
    ASSERT_TRUE(a.action(QStringLiteral("Pause Monitoring")));
    // Pausing through the state while the menu is closed still rebuilds it, swapping Pause
    // Monitoring for Resume Monitoring, and opens no suppression level.
    a.rig.state->pauseMonitoring(std::nullopt, false);
    MenuRig::drain();
    EXPECT_TRUE(a.action(QStringLiteral("Resume Monitoring")));
    EXPECT_FALSE(a.action(QStringLiteral("Pause Monitoring")));
    EXPECT_EQ(a.suppression.depth(), 0) << "following the state opens nothing";
}

// The taskbar setting keeps its defaults key and its toggle; only its name follows the platform.
TEST(MenuBarContextMenuTest, TheTaskbarItemIsNamedForTheTaskbarAndTogglesTheTaskbarSetting)
{
    AdapterRig a;
    for (QAction* action : a.menu->menu()->actions())
        EXPECT_FALSE(action->text().contains(QStringLiteral("Dock"))) << qPrintable(action->text());
    QAction* taskbar = a.action(QStringLiteral("Show in Taskbar"));
    ASSERT_TRUE(taskbar);
    ASSERT_TRUE(taskbar->isCheckable());
    const bool shown = a.rig.state->isShowInDockEnabled();
    EXPECT_EQ(taskbar->isChecked(), shown);

    // Triggering flips the state and writes the new value under the "showInDockEnabled" defaults
    // key. It also switches the activation policy: accessory when the taskbar entry is turned off,
    // regular when it is turned on.
    taskbar->trigger();
    MenuRig::drain();
    EXPECT_EQ(a.rig.state->isShowInDockEnabled(), !shown);
    EXPECT_EQ(UserDefaults::standard().boolValue(QStringLiteral("showInDockEnabled")), std::optional(!shown));
    ASSERT_FALSE(a.rig.application.policies.empty());
    EXPECT_EQ(a.rig.application.policies.back(), shown ? ActivationPolicy::accessory : ActivationPolicy::regular);
    // The action is looked up again because the menu may have been rebuilt after the toggle.
    taskbar = a.action(QStringLiteral("Show in Taskbar"));
    ASSERT_TRUE(taskbar);
    EXPECT_EQ(taskbar->isChecked(), !shown);
}

// The XEmbed tray pops the menu at the pointer; it opens 4 px below it.
TEST(MenuBarContextMenuTest, OpensFourPixelsBelowThePointer)
{
    AdapterRig a;
    QMenu& menu = *a.menu->menu();
    // Pointer positions are placed inside the primary screen's available area, so room below or
    // its absence is known.
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    struct Case {
        const char* name;
        QPoint pointer;
        bool movesDown;
    };
    const Case cases[] = {
        { "room below", area.topLeft() + QPoint(200, 30), true },
        // Turned upward at the bottom of the screen: its bottom edge is at the pointer already.
        { "no room below", QPoint(area.left() + 200, area.bottom() - 5), false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The cursor is moved and checked first, since the menu's placement depends on the real
        // pointer position.
        QCursor::setPos(c.pointer);
        ASSERT_EQ(QCursor::pos(), c.pointer);
        menu.popup(c.pointer);
        MenuRig::drain();
        ASSERT_TRUE(menu.isVisible());
        // With room below, the top edge sits pointerOffset pixels under the pointer and the left
        // edge at its x. Near the bottom, the menu turns upward and only needs to start above the
        // pointer.
        if (c.movesDown) {
            EXPECT_EQ(menu.geometry().top(), c.pointer.y() + MenuBarContextMenu::pointerOffset);
            EXPECT_EQ(menu.geometry().left(), c.pointer.x());
        } else {
            EXPECT_LT(menu.geometry().top(), c.pointer.y());
        }
        // Hiding and draining make each case start from a closed menu.
        menu.hide();
        MenuRig::drain();
    }
}
