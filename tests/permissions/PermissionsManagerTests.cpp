/*
 * Drives the permissions manager through fakes. A fake input event source answers trust, input
 * access and preflight; a manual scheduler and clock control time; and fake application, desktop
 * and process objects record what the manager asked of them. create() builds a fresh manager over
 * the same fakes and defaults file and attaches a spy on the grant signal, so each table row gets
 * a new manager while the fakes' counters carry over unless a test clears them. The tests cover
 * start-up flags, grant announcements, polling and its back-off, request throttling, help panes,
 * status texts, preview mode and the relaunch through /bin/sh.
 */
#include "model/UserDefaults.h"
#include "services/PermissionsManager.h"
#include "services/QtProcessControl.h"
#include "support/FakeAppServices.h"
#include "support/FakeInputEventSource.h"
#include "support/FakePermissionsServices.h"
#include "support/ManualMonotonicClock.h"
#include "support/TestEnvironment.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSignalSpy>
#include <QTest>
#include <gmock/gmock.h>

namespace {

// Written positionally in the tables as { trusted, access, preflight }; trusted drives the
// accessibility (window tracking) flag.
struct SystemState {
    bool trusted;
    InputAccess access;
    bool preflight;
};

class PermissionsManagerTest : public testing::Test {
protected:
    // Trusted but with input access denied and no preflight, so a bare create() sees monitoring
    // missing and something left to request.
    void SetUp() override { setSystem({ true, InputAccess::denied, false }); }

    // The answers of the session; requests change nothing unless a test says so.
    void setSystem(SystemState state)
    {
        source.trusted = state.trusted;
        source.access = state.access;
        // accessAfterRequest mirrors access, so a request made by the manager changes nothing; a
        // test that wants a change sets source.access itself.
        source.accessAfterRequest = state.access;
        source.preflight = state.preflight;
    }

    // Replaces any earlier manager. scheduler points into the new manager's own scheduler, so it
    // is valid only while that manager lives and is reset by each create().
    PermissionsManager& create(bool runningForPreviews = false)
    {
        auto owned = std::make_unique<ManualDelayScheduler>();
        scheduler = owned.get();
        manager = std::make_unique<PermissionsManager>(PermissionsManagerServices {
            source, application, desktop, process, defaults, monotonic, std::move(owned), runningForPreviews });
        // The spy is rebuilt with each manager, so grantedPosts counts only the current manager's
        // signals.
        grantedPosts
            = std::make_unique<QSignalSpy>(manager.get(), &PermissionsManager::inputMonitoringPermissionGranted);
        return *manager;
    }

    TempXdgDirs xdg;
    // The file lives in a temporary config folder: each test starts empty, but all managers within
    // a test share it, which is how a second create() reads a stored flag back.
    UserDefaults defaults { QDir(xdg.configHome()).filePath(QStringLiteral("defaults.ini")) };
    FakeInputEventSource source;
    FakeApplication application;
    FakePermissionsDesktop desktop;
    FakeProcessControl process;
    ManualMonotonicClock monotonic;
    ManualDelayScheduler* scheduler { nullptr };
    std::unique_ptr<PermissionsManager> manager;
    std::unique_ptr<QSignalSpy> grantedPosts;
};

}

TEST_F(PermissionsManagerTest, FlagsFollowTheSessionAtStart)
{
    struct Row {
        SystemState system;
        bool inputMonitoring, accessibility, monitoring, restart;
    };
    // Granted access without the preflight counts as granted but needing a restart. Monitoring
    // follows trust and input monitoring together, so { true, granted, false } reads as monitoring
    // on with a restart flagged. Unknown access follows the preflight.
    const Row table[] = {
        { { true, InputAccess::granted, true }, true, true, true, false },
        { { true, InputAccess::granted, false }, true, true, true, true }, // recorded, not usable yet
        { { false, InputAccess::granted, false }, true, false, false, true },
        { { true, InputAccess::denied, true }, false, true, false, false },
        { { true, InputAccess::unknown, true }, true, true, true, false }, // undecided defers to the preflight
        { { true, InputAccess::unknown, false }, false, true, false, false },
        { { false, InputAccess::unknown, false }, false, false, false, false },
    };
    for (std::size_t i = 0; i < std::size(table); ++i) {
        SCOPED_TRACE(i);
        setSystem(table[i].system);
        PermissionsManager& permissions = create();
        EXPECT_EQ(permissions.isInputMonitoringGranted(), table[i].inputMonitoring);
        EXPECT_EQ(permissions.isAccessibilityGranted(), table[i].accessibility);
        EXPECT_EQ(permissions.isMonitoringGranted(), table[i].monitoring);
        EXPECT_EQ(permissions.needsRestartForInputMonitoring(), table[i].restart);
        // Reading the session at construction never emits the grant signal, even when everything
        // is already granted.
        EXPECT_EQ(grantedPosts->count(), 0);
    }
}

TEST_F(PermissionsManagerTest, OnboardingFlagComesFromAndGoesToTheDefaults)
{
    // A fresh defaults file reads as not completed.
    EXPECT_FALSE(create().hasCompletedOnboarding());
    QSignalSpy changed(manager.get(), &PermissionsManager::hasCompletedOnboardingChanged);
    manager->setHasCompletedOnboarding(true);
    EXPECT_TRUE(manager->hasCompletedOnboarding());
    EXPECT_EQ(changed.count(), 1);
    EXPECT_EQ(defaults.boolValue(QStringLiteral("hasCompletedOnboarding")), true);
    // A new manager over the same defaults file reads the stored flag back.
    EXPECT_TRUE(create().hasCompletedOnboarding());
}

TEST_F(PermissionsManagerTest, TheGrantIsAnnouncedOnceAndALossIsOnlyPublished)
{
    PermissionsManager& permissions = create();
    QSignalSpy monitoringChanged(&permissions, &PermissionsManager::monitoringGrantedChanged);

    // Nothing changed yet, so nothing is posted.
    permissions.refresh();
    EXPECT_EQ(grantedPosts->count(), 0);

    source.access = InputAccess::granted;
    permissions.refresh();
    EXPECT_TRUE(permissions.isMonitoringGranted());
    EXPECT_EQ(grantedPosts->count(), 1);
    // Further refreshes in the same granted state post nothing more.
    permissions.refresh();
    permissions.refresh();
    EXPECT_EQ(grantedPosts->count(), 1);

    // Losing trust drops monitoring; monitoringGrantedChanged fires for both the gain and the loss
    // (count 2), but the grant signal stays at 1.
    source.trusted = false;
    permissions.refresh();
    EXPECT_FALSE(permissions.isMonitoringGranted());
    EXPECT_FALSE(permissions.isAccessibilityGranted());
    EXPECT_EQ(grantedPosts->count(), 1);
    EXPECT_EQ(monitoringChanged.count(), 2);

    // Regaining trust is a new grant and is posted again.
    source.trusted = true;
    permissions.refresh();
    EXPECT_EQ(grantedPosts->count(), 2);
}

TEST_F(PermissionsManagerTest, BecomingActiveRechecksOnTheNextTurn)
{
    PermissionsManager& permissions = create();
    source.access = InputAccess::granted;
    // The recheck is scheduled rather than run inside the call, so the flag stays stale until the
    // due actions run.
    permissions.applicationDidBecomeActive();
    EXPECT_FALSE(permissions.isMonitoringGranted());
    scheduler->runDue();
    EXPECT_TRUE(permissions.isMonitoringGranted());
    EXPECT_EQ(grantedPosts->count(), 1);
}

TEST_F(PermissionsManagerTest, RefreshAsksForInputAccessOnlyOnceTrustedAndNudgesOnTheTrustGrant)
{
    setSystem({ false, InputAccess::denied, false });
    PermissionsManager& permissions = create();
    // Without trust, a refresh does not request input access at all.
    permissions.refresh();
    EXPECT_EQ(source.accessRequests, 0);

    // The refresh that sees the trust arrive asks once more after the check.
    source.trusted = true;
    permissions.refresh();
    EXPECT_EQ(source.accessRequests, 1);
    // Each further refresh while trusted asks once more.
    permissions.refresh();
    EXPECT_EQ(source.accessRequests, 2);
}

TEST_F(PermissionsManagerTest, APollRefreshesTwelveTimesOverItsBackOff)
{
    PermissionsManager& permissions = create();
    permissions.startPolling();
    EXPECT_EQ(source.accessRequests, 0); // not inside the call
    // The first step is due at once.
    scheduler->runDue();
    EXPECT_EQ(source.accessRequests, 1);

    // By 186.4 s eleven steps have run, and the twelfth falls within the next second. After it,
    // polling has stopped and the delays that were asked for are exactly pollDelays.
    scheduler->advance(186.4);
    EXPECT_EQ(source.accessRequests, 11);
    scheduler->advance(1.0);
    EXPECT_EQ(source.accessRequests, 12);
    EXPECT_FALSE(permissions.isPolling());
    EXPECT_THAT(scheduler->requestedDelays, testing::ElementsAreArray(PermissionsManager::pollDelays));
    // Ten more minutes add nothing, because no step is left pending.
    scheduler->advance(600);
    EXPECT_EQ(source.accessRequests, 12);
}

TEST_F(PermissionsManagerTest, ANewPollReplacesTheRunningOne)
{
    PermissionsManager& permissions = create();
    permissions.startPolling();
    scheduler->advance(1.5); // steps at 0, 0.5 and 1.5
    EXPECT_EQ(source.accessRequests, 3);
    // Restarting drops what was left of the first poll and begins a full twelve-step poll, so the
    // total is 3 + 12.
    permissions.startPolling();
    scheduler->advance(1000);
    EXPECT_EQ(source.accessRequests, 3 + 12);
}

TEST_F(PermissionsManagerTest, APollStopsAtTheGrantOrWhenARestartIsNeeded)
{
    struct Row {
        SystemState after;
        int posts;
    };
    const Row table[] = {
        { { true, InputAccess::granted, true }, 1 },
        { { false, InputAccess::granted, false }, 0 }, // restart needed, Accessibility still missing
    };
    for (const Row& row : table) {
        // Each row starts untrusted and denied, so the poll has something to wait for.
        setSystem({ false, InputAccess::denied, false });
        PermissionsManager& permissions = create();
        permissions.startPolling();
        scheduler->advance(3.5); // four steps
        setSystem(row.after);
        scheduler->advance(3.0); // the step at 6.5 s sees it
        // In both rows the poll ends and leaves nothing scheduled: after a full grant (one post),
        // and when granted access needs a restart while trust is still missing (no post).
        EXPECT_FALSE(permissions.isPolling());
        EXPECT_EQ(scheduler->pendingCount(), 0u);
        EXPECT_EQ(grantedPosts->count(), row.posts);
    }
}

TEST_F(PermissionsManagerTest, RefreshAndPollIfNeededPollsOnlyWhileSomethingCanStillChange)
{
    const std::pair<SystemState, bool> table[] = {
        { { true, InputAccess::granted, true }, false },
        { { true, InputAccess::granted, false }, false }, // restart needed
        { { false, InputAccess::granted, false }, false }, // restart needed, Accessibility missing
        { { true, InputAccess::denied, false }, true },
    };
    for (const auto& [system, polls] : table) {
        setSystem(system);
        // Only the last row polls, where trust is present and input access is denied; a full grant
        // or a pending restart stops it.
        create().refreshAndPollIfNeeded();
        EXPECT_EQ(manager->isPolling(), polls);
    }
}

TEST_F(PermissionsManagerTest, FirstAccessibilityRequestRemembersThePromptThenShowsHelpAndPolls)
{
    setSystem({ false, InputAccess::denied, false });
    PermissionsManager& permissions = create();

    // Untrusted, so the first missing grant is accessibility. The request records that the prompt
    // was shown, activates the application, shows the accessibility help and starts polling.
    permissions.requestNextMissingPermission();
    EXPECT_EQ(defaults.boolValue(QStringLiteral("hasShownAccessibilitySystemPrompt")), true);
    EXPECT_EQ(application.activateCount, 1);
    EXPECT_THAT(desktop.helpShown, testing::ElementsAre(PermissionPane::accessibility));
    EXPECT_TRUE(permissions.isPolling());

    // Exactly 2 s later a second request acts again (activation 2, help shown twice); the throttle
    // test below sets the boundary.
    monotonic.advance(2.0);
    permissions.requestNextMissingPermission();
    EXPECT_EQ(application.activateCount, 2);
    EXPECT_EQ(desktop.helpShown.size(), 2u);
}

TEST_F(PermissionsManagerTest, RequestsWithinTwoSecondsAreDropped)
{
    // Gaps up to 1.999 s drop the second request, while 2.0 s lets it through, so the limit is
    // inclusive at 2 s on the monotonic clock.
    const std::pair<double, bool> table[]
        = { { 0.0, false }, { 1.0, false }, { 1.999, false }, { 2.0, true }, { 30.0, true } };
    for (const auto& [gap, acts] : table) {
        SCOPED_TRACE(gap);
        setSystem({ false, InputAccess::denied, false });
        desktop.helpShown.clear();
        PermissionsManager& permissions = create();
        permissions.requestNextMissingPermission();
        monotonic.advance(gap);
        permissions.requestNextMissingPermission();
        EXPECT_EQ(desktop.helpShown.size(), acts ? 2u : 1u);
        // The shared clock only moves forward, so it is advanced to keep each row well past the
        // previous row's requests.
        monotonic.advance(10);
    }
}

TEST_F(PermissionsManagerTest, ARequestForAGrantInPlaceOnlyRefreshes)
{
    // Trust arrived after the last check: the request finds it and stops there.
    setSystem({ false, InputAccess::denied, false });
    PermissionsManager& permissions = create();
    source.trusted = true;
    permissions.requestNextMissingPermission();
    EXPECT_TRUE(permissions.isAccessibilityGranted());
    EXPECT_TRUE(desktop.helpShown.empty());
    EXPECT_FALSE(permissions.isPolling());

    // Everything granted: requests refresh, whatever the gap.
    setSystem({ true, InputAccess::granted, true });
    // This refresh picks up the full grant, and activateCount is reset so only the requests below
    // are counted.
    permissions.refresh();
    application.activateCount = 0;
    // Three back-to-back requests would fall inside the 2 s throttle, but none acts, because
    // nothing is missing.
    for (int i = 0; i < 3; ++i)
        permissions.requestNextMissingPermission();
    EXPECT_EQ(application.activateCount, 0);
    EXPECT_TRUE(desktop.helpShown.empty());
}

TEST_F(PermissionsManagerTest, InputMonitoringRequestShowsHelpOnlyIfStillMissingAfterTheFollowUp)
{
    // The rows share the fixture's fakes, so helpShown is cleared and the clock is moved on 10 s
    // each time to keep the throttle from carrying over.
    for (bool grantedMeanwhile : { false, true }) {
        SCOPED_TRACE(grantedMeanwhile);
        setSystem({ true, InputAccess::denied, false });
        desktop.helpShown.clear();
        PermissionsManager& permissions = create();
        // accessRequests carries over between rows, so the count is checked against its value
        // before the request.
        const int requestsBefore = source.accessRequests;

        // Trusted but denied, so the request asks for input access once, starts polling and holds
        // the help back.
        permissions.requestNextMissingPermission();
        EXPECT_EQ(source.accessRequests, requestsBefore + 1);
        EXPECT_TRUE(permissions.isPolling());
        EXPECT_TRUE(desktop.helpShown.empty());
        if (grantedMeanwhile)
            source.access = InputAccess::granted;

        // By 1.5 s the follow-up has rechecked. Help for the input monitoring pane appears only if
        // access is still denied; otherwise the grant is posted instead.
        scheduler->advance(1.5);
        if (grantedMeanwhile) {
            EXPECT_TRUE(desktop.helpShown.empty());
            EXPECT_EQ(grantedPosts->count(), 1);
        } else {
            EXPECT_THAT(desktop.helpShown, testing::ElementsAre(PermissionPane::inputMonitoring));
        }
        monotonic.advance(10);
    }
}

TEST_F(PermissionsManagerTest, SettingsLinkGoesToTheFirstMissingGrant)
{
    // Accessibility comes first whenever trust is missing, even with input access granted; with
    // everything granted, no pane is opened.
    const std::pair<SystemState, std::vector<PermissionPane>> table[] = {
        { { false, InputAccess::denied, false }, { PermissionPane::accessibility } },
        { { false, InputAccess::granted, true }, { PermissionPane::accessibility } },
        { { true, InputAccess::denied, false }, { PermissionPane::inputMonitoring } },
        { { true, InputAccess::granted, true }, {} },
    };
    for (const auto& [system, panes] : table) {
        setSystem(system);
        desktop.helpShown.clear();
        create().openSettingsForMissingPermission();
        EXPECT_EQ(desktop.helpShown, panes);
    }
}

TEST_F(PermissionsManagerTest, StatusTextsFollowTheFirstMatchingState)
{
    struct Row {
        SystemState system;
        const char* title;
    };
    // Each row reaches a different first matching state: all granted, both missing, only input
    // access missing, only trust missing.
    const Row table[] = {
        { { true, InputAccess::granted, true }, "Monitoring active" },
        { { false, InputAccess::denied, false }, "Permissions required" },
        { { true, InputAccess::denied, false }, "Activity sensing required" },
        { { false, InputAccess::granted, true }, "Window tracking required" },
    };
    for (const Row& row : table) {
        setSystem(row.system);
        create();
        EXPECT_EQ(manager->statusTitle(), QString::fromUtf8(row.title));
        EXPECT_FALSE(manager->statusMessage().isEmpty());
        EXPECT_FALSE(manager->monitoringStatusDetail().isEmpty());
    }
    // Only the fully granted state has exact texts to compare.
    setSystem({ true, InputAccess::granted, true });
    create();
    EXPECT_EQ(manager->statusMessage(), QStringLiteral("Granted — you're all set."));
    EXPECT_EQ(manager->monitoringStatusDetail(), QStringLiteral("Keyboard & mouse activity is being tracked."));
    // No text sends a Linux user to a settings pane that does not exist.
    for (const SystemState& system : { SystemState { false, InputAccess::denied, false },
             SystemState { true, InputAccess::denied, false }, SystemState { false, InputAccess::granted, true } }) {
        setSystem(system);
        create();
        EXPECT_FALSE(manager->statusMessage().contains(QStringLiteral("System Settings")));
        EXPECT_FALSE(manager->monitoringStatusDetail().contains(QStringLiteral("System Settings")));
    }
}

TEST_F(PermissionsManagerTest, APreviewHostReadsGrantedAndNeverChecks)
{
    setSystem({ false, InputAccess::denied, false });
    // Preview mode reads every flag as granted and onboarding as done, whatever the session says.
    // Its refresh neither requests access nor posts a grant.
    PermissionsManager& permissions = create(true);
    EXPECT_TRUE(permissions.isInputMonitoringGranted());
    EXPECT_TRUE(permissions.isAccessibilityGranted());
    EXPECT_TRUE(permissions.isMonitoringGranted());
    EXPECT_FALSE(permissions.needsRestartForInputMonitoring());
    EXPECT_TRUE(permissions.hasCompletedOnboarding());
    permissions.refresh();
    EXPECT_TRUE(permissions.isAccessibilityGranted());
    EXPECT_EQ(source.accessRequests, 0);
    EXPECT_EQ(grantedPosts->count(), 0);
}

TEST_F(PermissionsManagerTest, RevealShowsTheApplicationFile)
{
    // The path revealed is the program file that the process control reports.
    create().revealAppInFinder();
    EXPECT_THAT(desktop.revealed, testing::ElementsAre(process.filePath));
}

TEST_F(PermissionsManagerTest, RelaunchQuitsOnlyAfterTheNewInstanceStarted)
{
    PermissionsManager& permissions = create();
    // A failed start must not quit the running instance.
    process.startSucceeds = false;
    EXPECT_FALSE(permissions.relaunchApp());
    EXPECT_EQ(process.quitCount, 0);

    process.startSucceeds = true;
    EXPECT_TRUE(permissions.relaunchApp());
    EXPECT_EQ(process.quitCount, 1);
    // Both the failed start and the successful one are recorded, so index 1 is the successful one.
    ASSERT_EQ(process.starts.size(), 2u);
    EXPECT_EQ(process.starts[1].program, QStringLiteral("/bin/sh"));
    // The path and the process id travel as arguments, never inside the script.
    EXPECT_THAT(process.starts[1].arguments.mid(3), testing::ElementsAre(process.filePath, QStringLiteral("4242")));
    EXPECT_FALSE(process.starts[1].arguments[1].contains(process.filePath));
}

// Runs the real relaunch step: it waits for the old process to end, then starts the program, even one
// whose path holds shell syntax.
TEST_F(PermissionsManagerTest, TheRelaunchStepWaitsForTheOldProcess)
{
    QTemporaryDir dir;
    const QString marker = dir.filePath(QStringLiteral("started"));
    // The name holds $( ), a semicolon and quotes. The marker can appear only if a program under
    // exactly this name is run.
    const QString program = dir.filePath(QStringLiteral("new $(instance); 'x'"));
    {
        QFile script(program);
        ASSERT_TRUE(script.open(QIODevice::WriteOnly));
        // The written program only creates a marker file beside itself.
        script.write("#!/bin/sh\ntouch \"$(dirname \"$0\")/started\"\n");
        script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    QProcess oldInstance;
    // A one-second sleep acts as the old instance whose process id the relaunch step waits on.
    oldInstance.start(QStringLiteral("/bin/sleep"), { QStringLiteral("1") });
    ASSERT_TRUE(oldInstance.waitForStarted());

    process.filePath = program;
    process.pid = oldInstance.processId();
    ASSERT_TRUE(create().relaunchApp());
    QProcess relaunch;
    // The recorded command is run for real; index 0, because this manager made a single start.
    relaunch.start(process.starts[0].program, process.starts[0].arguments);
    ASSERT_TRUE(relaunch.waitForStarted());

    // After 300 ms the old instance is still sleeping, so the marker must not exist yet.
    QTest::qWait(300);
    EXPECT_FALSE(QFile::exists(marker));
    ASSERT_TRUE(oldInstance.waitForFinished(5000));
    EXPECT_TRUE(relaunch.waitForFinished(5000));
    EXPECT_TRUE(QFile::exists(marker));
}

TEST(QtProcessControl, StartDetachedAnswersWhetherTheProgramStarted)
{
    QtProcessControl control;
    // Returns true for a program that starts and false for a path that does not exist; processId
    // reports the test's own pid.
    EXPECT_TRUE(control.startDetached(QStringLiteral("/bin/true"), {}));
    EXPECT_FALSE(control.startDetached(QStringLiteral("/nonexistent/sorvane"), {}));
    EXPECT_EQ(control.processId(), QCoreApplication::applicationPid());
}
