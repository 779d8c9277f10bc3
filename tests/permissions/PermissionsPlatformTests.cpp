/*
 * Checks the Qt-backed pieces behind the permissions manager. These are a delay scheduler that
 * runs actions from the event loop, a desktop object that keeps one non-modal help box per pane,
 * and a hook that rechecks permissions when the application becomes active. The scheduler tests
 * wait on the real event loop. The last test builds a manager over fakes and emits
 * application-state changes by hand.
 */
#include "model/UserDefaults.h"
#include "platform/QtPermissionsDesktop.h"
#include "services/PermissionsManager.h"
#include "services/QtDelayScheduler.h"
#include "support/FakeAppServices.h"
#include "support/FakeInputEventSource.h"
#include "support/FakePermissionsServices.h"
#include "support/ManualMonotonicClock.h"
#include "support/TestEnvironment.h"

#include <QDir>
#include <QGuiApplication>
#include <QMessageBox>
#include <QSignalSpy>
#include <QTest>
#include <gmock/gmock.h>

TEST(QtDelayScheduler, RunsInDueOrderNeverInsideTheCallAndForgetsCancelled)
{
    QtDelayScheduler scheduler;
    std::vector<int> ran;
    scheduler.schedule(0.05, [&] { ran.push_back(2); });
    // Scheduled after the 0.05 s action but due first, so the run order follows the due time, not
    // the call order.
    scheduler.schedule(0, [&] { ran.push_back(1); });
    const DelayScheduler::Token cancelled = scheduler.schedule(0.01, [&] { ran.push_back(99); });
    // Cancelling twice is accepted, and the cancelled action never runs.
    scheduler.cancel(cancelled);
    scheduler.cancel(cancelled);
    EXPECT_TRUE(ran.empty());
    EXPECT_TRUE(QTest::qWaitFor([&] { return ran.size() == 2; }, 5000));
    // The extra wait gives any cancelled or repeated action time to run if it were going to.
    QTest::qWait(50);
    EXPECT_THAT(ran, testing::ElementsAre(1, 2));
}

TEST(QtDelayScheduler, DestroyingItDropsPendingActions)
{
    bool ran = false;
    {
        QtDelayScheduler scheduler;
        // The scheduler is destroyed before the event loop turns, so even a zero-delay action is
        // dropped.
        scheduler.schedule(0, [&] { ran = true; });
    }
    QTest::qWait(50);
    EXPECT_FALSE(ran);
}

TEST(QtPermissionsDesktop, ShowsOneNonModalHelpBoxPerPane)
{
    QtPermissionsDesktop desktop;
    desktop.showPermissionHelp(PermissionPane::inputMonitoring);
    QMessageBox* box = desktop.helpBox(PermissionPane::inputMonitoring);
    ASSERT_NE(box, nullptr);
    EXPECT_TRUE(box->isVisible());
    EXPECT_EQ(box->windowModality(), Qt::NonModal);
    EXPECT_EQ(box->text(), PermissionsManager::helpText(PermissionPane::inputMonitoring));
    EXPECT_EQ(desktop.helpBox(PermissionPane::accessibility), nullptr);

    // A second request for the same pane returns the open box instead of stacking another.
    desktop.showPermissionHelp(PermissionPane::inputMonitoring);
    EXPECT_EQ(desktop.helpBox(PermissionPane::inputMonitoring), box);

    // Closing deletes it; the next request builds a new one.
    box->close();
    QTest::qWait(0);
    // Deferred deletes are flushed by hand, so the deletion after close has happened before the
    // pointer is checked.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(desktop.helpBox(PermissionPane::inputMonitoring), nullptr);
    desktop.showPermissionHelp(PermissionPane::accessibility);
    EXPECT_EQ(desktop.helpBox(PermissionPane::accessibility)->text(),
        PermissionsManager::helpText(PermissionPane::accessibility));
}

TEST(QtPermissionsDesktop, BecomingTheActiveApplicationRechecksThePermissions)
{
    TempXdgDirs xdg;
    UserDefaults defaults(QDir(xdg.configHome()).filePath(QStringLiteral("defaults.ini")));
    FakeInputEventSource source;
    source.access = InputAccess::denied;
    source.accessAfterRequest = InputAccess::denied;
    FakeApplication application;
    FakePermissionsDesktop desktop;
    FakeProcessControl process;
    ManualMonotonicClock monotonic;
    auto owned = std::make_unique<ManualDelayScheduler>();
    ManualDelayScheduler& scheduler = *owned;
    PermissionsManager manager(
        PermissionsManagerServices { source, application, desktop, process, defaults, monotonic, std::move(owned) });
    QSignalSpy granted(&manager, &PermissionsManager::inputMonitoringPermissionGranted);
    QtPermissionsDesktop::watchApplicationActivation(manager);

    source.access = InputAccess::granted;
    // An inactive transition does not recheck. Only becoming active schedules the recheck, which
    // runs at the manual scheduler's next runDue.
    emit qApp->applicationStateChanged(Qt::ApplicationInactive);
    scheduler.runDue();
    EXPECT_EQ(granted.count(), 0);
    emit qApp->applicationStateChanged(Qt::ApplicationActive);
    scheduler.runDue();
    EXPECT_EQ(granted.count(), 1);
}
