/*
 * Checks the welcome tour: the window controller's saved step and completion flag in the defaults,
 * page navigation and button titles, the permissions page's poll, rows and requests, the
 * how-it-works strip's timer, and the finishing hero's phases and glow. Each test gets a fresh
 * OnboardingRig from the TourTest fixture and moves time by advancing the rig's fake schedulers
 * and monotonic clock rather than waiting. Views come from makeView, which shows them under a
 * chosen Reduce Motion override and records each finish flag in order. Controllers come from
 * makeController, which wires them to the rig's fakes and counts popover closes.
 */
#include "OnboardingFixture.h"
#include "design/Animation.h"
#include "design/Environment.h"
#include "design/PlainInteractiveButtonStyle.h"
#include "design/ReplacingSymbol.h"
#include "onboarding/OnboardingDoneHero.h"
#include "onboarding/OnboardingPermissionsContent.h"
#include "onboarding/OnboardingTourWindowController.h"
#include "onboarding/PermissionRows.h"

#include <QAbstractButton>
#include <QApplication>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

namespace {

using Step = OnboardingTourView::Step;
// Holds the tour's page index; the tests show howItWorks as 2, levels as 3 and done as 5.
const QString savedStepKey = QStringLiteral("onboardingTourSavedStep");
const QString tourCompletedKey = QStringLiteral("hasCompletedOnboardingTour");

class TourTest : public testing::Test {
protected:
    // Animations jump to their end for the test's length; TearDown turns this back off so later
    // tests start from the normal setting.
    void SetUp() override { AnimationSettings::setInstant(true); }
    void TearDown() override { AnimationSettings::setInstant(false); }

    // Each finish appends its completion flag to finishes, so a test can check both how many
    // finishes happened and in what order.
    std::unique_ptr<OnboardingTourView> makeView(Step initial, bool reduceMotion = false)
    {
        auto view = std::make_unique<OnboardingTourView>(
            rig.services(), initial, [this](bool completed) { finishes.push_back(completed); });
        Environment::setReduceMotionOverride(view.get(), reduceMotion);
        view->show();
        return view;
    }

    std::unique_ptr<OnboardingTourWindowController> makeController()
    {
        // closePopover only counts calls, which lets a test check that each show closes the
        // popover once.
        return std::make_unique<OnboardingTourWindowController>(OnboardingTourWindowController::Services {
            .permissions = *rig.permissions,
            .notifications = *rig.notifications,
            .defaults = rig.defaults,
            .scheduler = rig.heroScheduler,
            .application = &rig.application,
            .dockVisibility = &dock,
            .urls = &rig.urls,
            .feedbackTransport = &rig.transport,
            .closePopover = [this] { ++popoverCloses; },
        });
    }

    OnboardingRig rig;
    FakeDockVisibility dock;
    std::vector<bool> finishes;
    int popoverCloses { 0 };
};

}

// Each row sets or leaves out the two keys, then checks whether the tour shows and what the flag
// holds afterwards, since the call can rewrite it. Steps 9 and -1 are treated like no step, so
// only the flag decides. A kept step 3 with the flag true still shows and turns the flag to false,
// while step 5 (done) with the flag true does not show.
TEST_F(TourTest, ShouldPresentTourFollowsTheSavedStepAndTheFlag)
{
    struct Row {
        const char* name;
        std::optional<qint64> step;
        std::optional<bool> completed;
        bool shows;
        std::optional<bool> completedAfter;
    };
    const Row table[] = {
        { "no keys", std::nullopt, std::nullopt, true, std::nullopt },
        { "finished before", std::nullopt, true, false, true },
        { "never finished", std::nullopt, false, true, false },
        { "left on the levels page after an earlier finish", 3, true, true, false },
        { "left on the done page, never finished", 5, false, true, false },
        { "left on the done page, finished", 5, true, false, true },
        { "out of range, never finished", 9, false, true, false },
        { "out of range, finished", 9, true, false, true },
        { "negative, finished", -1, true, false, true },
        { "negative, no flag", -1, std::nullopt, true, std::nullopt },
    };
    for (const Row& row : table) {
        SCOPED_TRACE(row.name);
        // Both keys are cleared before every row so one row's values never carry into the next.
        rig.defaults.remove(savedStepKey);
        rig.defaults.remove(tourCompletedKey);
        if (row.step)
            rig.defaults.setInteger(savedStepKey, *row.step);
        if (row.completed)
            rig.defaults.setBool(tourCompletedKey, *row.completed);
        EXPECT_EQ(OnboardingTourWindowController::shouldPresentTour(rig.defaults), row.shows);
        EXPECT_EQ(rig.defaults.boolValue(tourCompletedKey), row.completedAfter);
    }
    // savedStep maps 3 to levels; 6 lies past done (5), so it gives no step.
    rig.defaults.setInteger(savedStepKey, 3);
    EXPECT_EQ(OnboardingTourWindowController::savedStep(rig.defaults), Step::levels);
    rig.defaults.setInteger(savedStepKey, 6);
    EXPECT_EQ(OnboardingTourWindowController::savedStep(rig.defaults), std::nullopt);
}

TEST_F(TourTest, ShowReusesTheOpenWindowAndKeepsItsStep)
{
    auto controller = makeController();
    rig.defaults.setInteger(savedStepKey, 2);
    // Saved step 2 opens the window on howItWorks and switches the activation policy to regular.
    controller->show(*rig.app.state);
    ASSERT_TRUE(controller->window());
    EXPECT_EQ(controller->tourView()->step(), Step::howItWorks);
    EXPECT_EQ(rig.application.policies.back(), ActivationPolicy::regular);
    controller->tourView()->move(1);

    QWidget* window = controller->window();
    // A second show reuses the same window and keeps the page the view is on (levels after the
    // move), and each of the two shows closed the popover once.
    controller->show(*rig.app.state);
    EXPECT_EQ(controller->window(), window);
    EXPECT_EQ(controller->tourView()->step(), Step::levels);
    EXPECT_EQ(popoverCloses, 2);

    // Closed by the user: nothing is recorded, the step stays and the taskbar presence comes back.
    dock.showInDock = false;
    window->close();
    EXPECT_FALSE(controller->window());
    EXPECT_EQ(rig.application.policies.back(), ActivationPolicy::accessory);
    EXPECT_EQ(rig.defaults.integerValue(savedStepKey), 3);
    EXPECT_EQ(rig.defaults.boolValue(tourCompletedKey), std::nullopt);

    // A new show after the close builds a new view and resumes on levels from the saved step.
    controller->show(*rig.app.state);
    EXPECT_NE(controller->tourView(), nullptr);
    EXPECT_EQ(controller->tourView()->step(), Step::levels);
}

// Finishing with either flag marks the tour done and removes the saved step. Onboarding counts as
// completed, in the manager and under hasCompletedOnboarding, only when the flag is true. The
// window closes and the policy ends regular.
TEST_F(TourTest, FinishRecordsTheTourAndOnboardingOnlyWhenMonitoringIsGranted)
{
    for (const bool completed : { false, true }) {
        SCOPED_TRACE(completed);
        // Both completion records are reset each round so the false round can't inherit the true
        // round's values.
        rig.permissions->setHasCompletedOnboarding(false);
        rig.defaults.remove(tourCompletedKey);
        auto controller = makeController();
        rig.defaults.setInteger(savedStepKey, 5);
        controller->show(*rig.app.state);
        controller->finish(completed);
        EXPECT_EQ(rig.defaults.boolValue(tourCompletedKey), true);
        EXPECT_FALSE(rig.defaults.contains(savedStepKey));
        EXPECT_EQ(rig.permissions->hasCompletedOnboarding(), completed);
        EXPECT_EQ(rig.defaults.boolValue(QStringLiteral("hasCompletedOnboarding")), completed);
        EXPECT_FALSE(controller->window());
        EXPECT_EQ(rig.application.policies.back(), ActivationPolicy::regular);
    }
}

TEST_F(TourTest, NavigationTitlesBoundsAndTheEnd)
{
    const std::pair<Step, const char*> titles[] = {
        { Step::welcome, "Begin" },
        { Step::why, "Next" },
        { Step::howItWorks, "Next" },
        { Step::levels, "Next" },
        { Step::permissions, "Continue" },
        { Step::done, "Get started" },
    };
    for (const auto& [step, title] : titles)
        EXPECT_EQ(OnboardingTourView::primaryButtonTitle(step), QString::fromLatin1(title));

    auto view = makeView(Step::welcome);
    EXPECT_FALSE(view->backButton()->isVisible());
    // Going back from the first page stays on welcome, and the back button is hidden there.
    view->move(-1);
    EXPECT_EQ(view->step(), Step::welcome);
    // Each primary press moves one page forward, so five presses take welcome (0) to done (5), and
    // done is saved as 5.
    for (int i = 0; i < 5; ++i)
        view->primaryAction();
    EXPECT_EQ(view->step(), Step::done);
    EXPECT_TRUE(view->backButton()->isVisible());
    EXPECT_EQ(rig.defaults.integerValue(savedStepKey), 5);
    // Moving past done stays on done and does not finish the tour.
    view->move(1);
    EXPECT_EQ(view->step(), Step::done);
    EXPECT_TRUE(finishes.empty());

    // "Get started" reports the monitoring state of that moment and stays on the page.
    view->primaryAction();
    // The first press happens before any grant and reports false; after the grant and a refresh
    // the second press reports true.
    rig.setAccess(SessionAccess::granted);
    rig.permissions->refresh();
    view->primaryAction();
    EXPECT_EQ(finishes, (std::vector<bool> { false, true }));
    EXPECT_EQ(view->step(), Step::done);
}

TEST_F(TourTest, StepIsSavedOnQuit)
{
    auto view = makeView(Step::howItWorks);
    rig.defaults.remove(savedStepKey);
    // Quitting writes the current page (howItWorks, 2) even though the key was removed just
    // before.
    view->handleWillTerminate();
    EXPECT_EQ(rig.defaults.integerValue(savedStepKey), 2);
}

// Arriving on the permissions page starts the permission manager's poll: twelve checks over its
// back-off, and nothing opens that the user did not ask for.
TEST_F(TourTest, ThePermissionsPagePollsAndOpensNothingUnasked)
{
    // Window tracking alone leaves monitoring incomplete, so the poll has something to wait for.
    rig.setAccess(SessionAccess::windowTrackingOnly);
    rig.permissions->refresh();
    auto view = makeView(Step::levels);
    const QWidgetList windowsBefore = QApplication::topLevelWidgets();
    // Moving from levels onto the permissions page starts the poll.
    view->move(1);
    // Each check of this session asks the X server for raw input events once.
    const int checksBefore = rig.source.accessRequests;
    // Advancing one second past the poll's full length lets every scheduled check run: the
    // raw-input requests match the number of poll delays, and the poll has ended.
    rig.permissionScheduler->advance(PermissionsManager::pollDuration() + 1);
    EXPECT_EQ(rig.source.accessRequests - checksBefore, int(PermissionsManager::pollDelays.size()));
    EXPECT_FALSE(rig.permissions->isPolling());
    EXPECT_TRUE(rig.desktop.helpShown.empty());
    // Any top-level window that was not there before the move must be hidden, so the poll opened
    // no window of its own.
    for (QWidget* widget : QApplication::topLevelWidgets())
        EXPECT_TRUE(windowsBefore.contains(widget) || !widget->isVisible()) << qPrintable(widget->windowTitle());
}

TEST_F(TourTest, LeavingThePermissionsPageCancelsThePoll)
{
    auto view = makeView(Step::levels);
    view->move(1);
    ASSERT_EQ(view->step(), Step::permissions);
    EXPECT_TRUE(rig.permissions->isPolling());
    // Arriving by moving forward checked the notification server at least once.
    EXPECT_GT(rig.notificationServer.checks, 0);

    // Leaving one second into the poll stops it and leaves nothing pending on the permission
    // scheduler.
    rig.permissionScheduler->advance(1.0);
    view->move(-1);
    EXPECT_FALSE(rig.permissions->isPolling());
    EXPECT_EQ(rig.permissionScheduler->pendingCount(), 0u);

    // Coming forward again starts a new poll.
    view->move(1);
    EXPECT_TRUE(rig.permissions->isPolling());
}

TEST_F(TourTest, ResumedOnThePermissionsPageChecksAtOnce)
{
    // Built directly on the permissions page, the view polls right away, yet the notification
    // server has not been checked at this point.
    auto view = makeView(Step::permissions);
    EXPECT_TRUE(rig.permissions->isPolling());
    EXPECT_EQ(rig.notificationServer.checks, 0);
}

TEST_F(TourTest, HowItWorksTimerRunsOnlyOnItsPageAndNeverUnderReduceMotion)
{
    {
        auto view = makeView(Step::welcome);
        EXPECT_FALSE(view->isHowStepTimerRunning());
        // Without Reduce Motion the hero pulses and the strip timer stays off away from its page.
        EXPECT_TRUE(view->heroPulse());
        // Moving two pages from welcome lands on howItWorks and starts the timer; one advance sets
        // both the view and the strip to step 1.
        view->move(2);
        EXPECT_TRUE(view->isHowStepTimerRunning());
        view->advanceHowStepAnimated();
        EXPECT_EQ(view->activeHowStep(), 1);
        EXPECT_EQ(view->howItWorksStrip()->activeStep(), 1);
        // On levels the timer stops and a further advance leaves the step at 1.
        view->move(1);
        EXPECT_FALSE(view->isHowStepTimerRunning());
        view->advanceHowStepAnimated();
        EXPECT_EQ(view->activeHowStep(), 1);
        // Coming back continues where the strip stopped.
        view->move(-1);
        EXPECT_EQ(view->howItWorksStrip()->activeStep(), 1);
        // Hiding the view also stops the timer.
        view->hide();
        EXPECT_FALSE(view->isHowStepTimerRunning());
    }
    {
        // Under Reduce Motion the timer never starts, the hero does not pulse, and an advance
        // leaves the strip on step 0.
        auto view = makeView(Step::howItWorks, true);
        EXPECT_FALSE(view->isHowStepTimerRunning());
        EXPECT_FALSE(view->heroPulse());
        view->advanceHowStepAnimated();
        EXPECT_EQ(view->activeHowStep(), 0);
    }
}

TEST_F(TourTest, DoneHeroPlaysItsPhasesAndStopsWhenThePageIsLeft)
{
    auto view = makeView(Step::done);
    OnboardingDoneHero* hero = view->doneHero();
    ASSERT_TRUE(hero);
    // Phase 1 starts with the ring and check fully opaque.
    EXPECT_EQ(hero->phase(), 1);
    EXPECT_EQ(hero->targets().ringOpacity, 1);
    EXPECT_EQ(hero->targets().checkOpacity, 1);

    struct Expectation {
        double advance;
        int phase;
    };
    // The advances add up: 0.84 s is still phase 1 and 0.85 s is phase 2, 1.22 s is still 2 and
    // 1.23 s is 3, and 1.85 s is 4.
    for (const Expectation& next : { Expectation { 0.84, 1 }, { 0.01, 2 }, { 0.37, 2 }, { 0.01, 3 }, { 0.62, 4 } }) {
        rig.heroScheduler.advance(next.advance);
        SCOPED_TRACE(rig.heroScheduler.now());
        EXPECT_EQ(hero->phase(), next.phase);
    }
    // After phase 4 the final mark shows and pulses, the ring rests at trim 0.11 and rotation -54,
    // and the sequence has ended.
    EXPECT_TRUE(hero->showsFinalMark());
    EXPECT_TRUE(hero->isPulsing());
    EXPECT_EQ(hero->targets().trimStart, 0.11);
    EXPECT_EQ(hero->targets().ringRotation, -54);
    EXPECT_FALSE(hero->isSequenceRunning());

    // Leaving within the sequence stops it; a later visit starts over.
    view->move(-1);
    view->move(1);
    hero = view->doneHero();
    rig.heroScheduler.advance(1.0);
    EXPECT_EQ(hero->phase(), 2);
    view->move(-1);
    EXPECT_EQ(rig.heroScheduler.pendingCount(), 0u);
}

// The glow is blurred by 8 pt: it reaches past the disc's edge, and its peak is softened, at each
// pixel ratio.
TEST_F(TourTest, DoneGlowIsBlurred)
{
    // A hero built on its own, so the glow image can be read directly at each pixel ratio.
    OnboardingDoneHero hero(rig.heroScheduler);
    for (const double ratio : { 1.0, 2.0 }) {
        SCOPED_TRACE(ratio);
        const QImage& glow = hero.glowImage(ratio);
        const QPoint center(glow.width() / 2, glow.height() / 2);
        const auto alphaAt
            = [&](double points) { return qAlpha(glow.pixel(center + QPoint(int(std::lround(points * ratio)), 0))); };
        // The image is wider than the disc's diameter, so the blur has room to spread past the
        // edge.
        EXPECT_GT(glow.width(), int(2 * OnboardingDoneHero::glowRadius * ratio));
        EXPECT_GT(alphaAt(OnboardingDoneHero::glowRadius + 3), 0);
        // int(0.35 * 255) is 89, so the center's alpha must stay below 87.
        EXPECT_LT(alphaAt(0), int(0.35 * 255) - 2);
        EXPECT_GT(alphaAt(0), alphaAt(40));
    }
}

// Under Reduce Motion the hero shows its final mark and full glow with the ring and check hidden,
// and schedules nothing.
TEST_F(TourTest, ReduceMotionShowsTheFinalMarkAndNeverTheRing)
{
    auto view = makeView(Step::done, true);
    OnboardingDoneHero* hero = view->doneHero();
    ASSERT_TRUE(hero);
    EXPECT_TRUE(hero->showsFinalMark());
    EXPECT_TRUE(hero->isPulsing());
    EXPECT_EQ(hero->targets().glowOpacity, 1);
    EXPECT_EQ(hero->targets().ringOpacity, 0);
    EXPECT_EQ(hero->targets().checkOpacity, 0);
    EXPECT_EQ(rig.heroScheduler.pendingCount(), 0u);
}

TEST_F(TourTest, PermissionRowsFollowTheProbes)
{
    using Action = PermissionRow::Action;
    struct Row {
        const char* name;
        PermissionFacts facts;
        Action windowTracking, activitySensing, notifications;
        const char* notificationsLabel;
    };
    // Notifications: notDetermined offers allow, denied offers help, authorized offers nothing and
    // is labelled Allowed. A monitoring row offers checkAgain until its fact is true, and launch
    // at login is always a toggle that mirrors its fact.
    const Row table[] = {
        { "nothing", { false, false, false, NotificationPermissionState::notDetermined, false }, Action::checkAgain,
            Action::checkAgain, Action::allow, "" },
        { "window manager only", { true, false, false, NotificationPermissionState::denied, false }, Action::none,
            Action::checkAgain, Action::showHelp, "" },
        { "everything", { true, true, false, NotificationPermissionState::authorized, true }, Action::none,
            Action::none, Action::none, "Allowed" },
    };
    for (const Row& row : table) {
        SCOPED_TRACE(row.name);
        const QList<PermissionRow> rows = PermissionRows::rows(row.facts);
        // Always four rows in this order: window tracking, activity sensing, notifications, launch
        // at login.
        ASSERT_EQ(rows.size(), 4);
        EXPECT_EQ(rows[0].title, QStringLiteral("Window tracking"));
        EXPECT_EQ(rows[0].action, row.windowTracking);
        EXPECT_EQ(rows[0].granted, row.facts.windowTracking);
        EXPECT_EQ(rows[1].title, QStringLiteral("Activity sensing"));
        EXPECT_EQ(rows[1].action, row.activitySensing);
        EXPECT_EQ(rows[2].action, row.notifications);
        EXPECT_EQ(rows[2].stateLabel, QString::fromLatin1(row.notificationsLabel));
        EXPECT_EQ(rows[3].action, Action::toggle);
        EXPECT_EQ(rows[3].granted, row.facts.launchAtLogin);
    }

    // The rows block as the page shows it, from the manager's own probes.
    using Child = OnboardingPermissionsContent::Child;
    // With the rig's default access, both monitoring rows carry their help entries.
    OnboardingPermissionsContent content(*rig.app.state, *rig.permissions, *rig.notifications);
    EXPECT_EQ(content.children(),
        (QList<Child> { Child::windowTrackingRow, Child::windowTrackingHelp, Child::activitySensingRow,
            Child::activitySensingHelp, Child::notificationsRow, Child::launchAtLoginRow }));
    rig.setAccess(SessionAccess::needsRestart);
    rig.permissions->refresh();
    // The children are read after the event loop has run, so the content has taken in the refresh.
    // Under needsRestart the help entries are gone, a restart hint follows activity sensing, and
    // window tracking has no action button.
    QCoreApplication::processEvents();
    EXPECT_EQ(content.children(),
        (QList<Child> { Child::windowTrackingRow, Child::activitySensingRow, Child::restartHint,
            Child::notificationsRow, Child::launchAtLoginRow }));
    EXPECT_FALSE(content.actionButton(PermissionRow::Kind::windowTracking));
    // The copy hint includes the given app path as it stands.
    EXPECT_TRUE(
        PermissionRows::appCopyHint(QStringLiteral("/opt/a/sorvane")).contains(QStringLiteral("/opt/a/sorvane")));
}

// Each monitoring row asks for its own fact, even while both are missing: the activity
// sensing row asks the X server for raw input and explains activity sensing, the window tracking row
// checks the window manager and explains window tracking.
TEST_F(TourTest, EachMonitoringRowAsksForItsOwnFact)
{
    auto view = makeView(Step::permissions);
    auto* content = view->findChild<OnboardingPermissionsContent*>();
    ASSERT_TRUE(content);
    const QString promptKey = QString::fromLatin1(PermissionsManager::accessibilityPromptKey);
    ASSERT_FALSE(rig.permissions->isAccessibilityGranted());
    ASSERT_FALSE(rig.permissions->isInputMonitoringGranted());

    // Activity sensing makes exactly one raw-input request and writes no accessibility prompt key;
    // after the follow-up delay, only the input monitoring help is shown.
    QAbstractButton* sensing = content->actionButton(PermissionRow::Kind::activitySensing);
    ASSERT_TRUE(sensing);
    const int inputRequests = rig.source.accessRequests;
    QTest::mouseClick(sensing, Qt::LeftButton);
    EXPECT_EQ(rig.source.accessRequests, inputRequests + 1);
    EXPECT_FALSE(rig.defaults.boolValue(promptKey).has_value()) << "window tracking was not asked for";
    rig.permissionScheduler->advance(PermissionsManager::inputMonitoringFollowUpDelay);
    EXPECT_EQ(rig.desktop.helpShown, std::vector { PermissionPane::inputMonitoring });

    // Past the cooldown the two requests share.
    rig.monotonic.advance(std::chrono::duration<double>(PermissionsManager::permissionRequestCooldown).count());
    rig.desktop.helpShown.clear();
    QAbstractButton* tracking = content->actionButton(PermissionRow::Kind::windowTracking);
    ASSERT_TRUE(tracking);
    const int requestsBefore = rig.source.accessRequests;
    // Window tracking records the prompt key and shows accessibility help, with no raw-input
    // request.
    QTest::mouseClick(tracking, Qt::LeftButton);
    EXPECT_EQ(rig.defaults.boolValue(promptKey), std::optional(true));
    EXPECT_EQ(rig.desktop.helpShown, std::vector { PermissionPane::accessibility });
    EXPECT_EQ(rig.source.accessRequests, requestsBefore) << "activity sensing was not asked for";
}

TEST_F(TourTest, NotificationRequestExplainsOnlyWhenRefused)
{
    // The help the notification service shows in place of a settings pane, closed once looked at.
    const auto takeHelp = [] {
        int shown = 0;
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            if (widget->isVisible() && widget->windowTitle() == QStringLiteral("Notifications")) {
                ++shown;
                widget->close();
            }
        }
        QCoreApplication::processEvents();
        return shown;
    };
    struct Row {
        const char* name;
        bool available;
        NotificationPermissionState after;
        int help;
    };
    // A session without a notification service refuses; one that gets a service allows again.
    const Row table[] = {
        { "allowed", true, NotificationPermissionState::authorized, 0 },
        { "refused", false, NotificationPermissionState::denied, 1 },
        { "refused again", false, NotificationPermissionState::denied, 1 },
        { "allowed again", true, NotificationPermissionState::authorized, 0 },
    };
    // The service's availability decides the result of each request. Every refusal shows the help
    // once, including a repeated refusal, and a request that is allowed shows none.
    for (const Row& row : table) {
        SCOPED_TRACE(row.name);
        rig.notificationServer.available = row.available;
        OnboardingPermissionsContent::requestNotificationPermission(*rig.notifications);
        EXPECT_EQ(rig.notifications->permissionState(), row.after);
        EXPECT_EQ(takeHelp(), row.help);
    }
}

TEST_F(TourTest, LaunchAtLoginToggleFollowsAppState)
{
    OnboardingPermissionsContent content(*rig.app.state, *rig.permissions, *rig.notifications);
    ASSERT_TRUE(content.launchAtLoginToggle());
    EXPECT_FALSE(content.launchAtLoginToggle()->isOn());
    // The fake launch-at-login service refuses; the toggle is checked after two passes of the
    // event loop.
    rig.app.launchAtLogin->succeeds = false;
    rig.app.state->setLaunchAtLogin(true);
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    // Refused: the state went back and the row says why.
    EXPECT_FALSE(rig.app.state->isLaunchAtLoginEnabled());
    ASSERT_TRUE(content.launchAtLoginToggle());
    EXPECT_FALSE(content.launchAtLoginToggle()->isOn());
    EXPECT_TRUE(rig.app.state->launchAtLoginErrorMessage().has_value());
}

// The rows change in place: a grant replaces the badge's symbol with the effect (at once under Reduce
// Motion), and the launch-at-login switch is the same switch after its change, still sliding over.
TEST_F(TourTest, RowsChangeInPlaceWithTheirTransitions)
{
    // Animations must run here so the replace effect and the knob slide can be seen mid-way;
    // TearDown resets this.
    AnimationSettings::setInstant(false);
    for (const bool reduceMotion : { false, true }) {
        SCOPED_TRACE(reduceMotion);
        // The rig is shared by both rounds, so access is reset to none each time.
        rig.setAccess(SessionAccess::none);
        rig.permissions->refresh();
        OnboardingPermissionsContent content(*rig.app.state, *rig.permissions, *rig.notifications);
        Environment::setReduceMotionOverride(&content, reduceMotion);
        content.show();
        const ReplacingSymbol* badge = content.badgeSymbol(PermissionRow::Kind::windowTracking);
        EXPECT_EQ(badge->name(), QStringLiteral("hand.raised"));

        rig.setAccess(SessionAccess::windowTrackingOnly);
        rig.permissions->refresh();
        // The grant changes the same badge object in place, replacing its symbol with the effect
        // only without Reduce Motion; the activity sensing badge is untouched.
        ASSERT_EQ(content.badgeSymbol(PermissionRow::Kind::windowTracking), badge);
        EXPECT_EQ(badge->name(), QStringLiteral("checkmark"));
        EXPECT_EQ(badge->isReplacing(), !reduceMotion);
        EXPECT_FALSE(content.badgeSymbol(PermissionRow::Kind::activitySensing)->isReplacing());

        GlassToggle* toggle = content.launchAtLoginToggle();
        ASSERT_TRUE(toggle);
        QTest::mouseClick(toggle, Qt::LeftButton);
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
        ASSERT_TRUE(rig.app.state->isLaunchAtLoginEnabled());
        // The switch is the same object after its change, and its knob progress is strictly
        // between 0 and 1 at this moment, so it is still sliding.
        ASSERT_EQ(content.launchAtLoginToggle(), toggle);
        EXPECT_TRUE(toggle->isOn());
        const double now = Environment::timeSource(toggle).steadySeconds();
        EXPECT_GT(toggle->knobProgress(now), 0.0);
        EXPECT_LT(toggle->knobProgress(now), 1.0);
        // Turning launch at login off again lets the second round's click turn it on.
        rig.app.state->setLaunchAtLogin(false);
        QCoreApplication::processEvents();
    }
}

TEST_F(TourTest, ReturningToThePermissionsPageRechecksAndAnnouncesMonitoringEachTime)
{
    rig.setAccess(SessionAccess::granted);
    rig.permissions->refresh();
    QSignalSpy announced(rig.permissions.get(), &PermissionsManager::inputMonitoringPermissionGranted);
    auto view = makeView(Step::levels);
    // While on levels, becoming active announces nothing.
    view->handleDidBecomeActive();
    EXPECT_EQ(announced.count(), 0);
    view->move(1);
    const int checks = rig.notificationServer.checks;
    // On the permissions page, each activation checks notifications again and re-announces
    // monitoring: two calls give two signals and two more checks.
    view->handleDidBecomeActive();
    view->handleDidBecomeActive();
    EXPECT_EQ(announced.count(), 2);
    EXPECT_EQ(rig.notificationServer.checks, checks + 2);
}
