/*
 * Tests hand-over between two launches. This process claims the single-instance name on the
 * session bus as primary and wires its activate, open and settings requests to an AppDelegate over
 * a rig's state. Then it starts the real program, which must pass its arguments over and exit 0
 * before creating the store lock. CountingLaunchSteps makes every launch step inert except popover
 * and activation, which it counts, so each test reads off what the hand-over caused. The last test
 * disables the bus for two real processes, leaving the store lock as the only thing that can
 * refuse the second.
 */
#include "SorvaneProcess.h"
#include "app/AppState.h"
#include "entry/AppDelegate.h"
#include "entry/LaunchSteps.h"
#include "entry/SingleInstance.h"
#include "model/UserDefaults.h"
#include "model/XdgPaths.h"
#include "support/AppStateRig.h"
#include "support/FakePermissionsServices.h"
#include "support/TestEnvironment.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <csignal>
#include <gtest/gtest.h>

// A second launch of the real program against this test process, which holds the name on a private
// session bus and plays the running Sorvane.

namespace {

using namespace std::chrono_literals;

// Every step does nothing, and no tour is shown, except the two that bump the counters.
class CountingLaunchSteps final : public LaunchSteps {
public:
    void registerHandwritingFont() override { }
    void applyTaskbarPolicyAtLaunch(bool) override { }
    void showCorruptStoreAlert() override { }
    void setUpMenuBar(AppState&) override { }
    void startCrashReporting() override { }
    void registerNotificationCategories() override { }
    void prewarmPanel() override { }
    bool shouldPresentTour() override { return false; }
    void presentTour(AppState&) override { }
    bool isTourVisible() override { return false; }
    void showPopover() override { ++popovers; }
    void activateApplication() override { ++activations; }

    int popovers { 0 };
    int activations { 0 };
};

class SingleInstanceTest : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(QDBusConnection::sessionBus().isConnected()) << "needs a session bus (dbus-run-session)";
        // Claiming with no arguments must make this process the primary holder of the name, which
        // every later launch then talks to.
        ASSERT_EQ(instance.claimOrHandOver({}).role, SingleInstance::Role::primary);
        QObject::connect(&instance, &SingleInstance::settingsRequested, [this] { ++settingsRequests; });
        rig.start();
        // The handlers connected below call into the delegate, which needs the rig's state set
        // first.
        delegate.setAppState(rig.state.get());
        QObject::connect(&instance, &SingleInstance::activateRequested, &delegate,
            [this] { delegate.applicationShouldHandleReopen(); });
        QObject::connect(&instance, &SingleInstance::openRequested, &delegate, [this](const QList<QUrl>& links) {
            for (const QUrl& link : links)
                delegate.openLink(link);
        });
    }

    // Starts a second Sorvane and waits, serving the bus, until it has ended.
    void launchSecond(const QStringList& arguments)
    {
        // The offscreen platform lets the second program start without a display.
        SorvaneProcess second;
        second.environment().insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        second.start(arguments);
        // Waiting runs this process's event loop, so the bus calls the second program makes on the
        // primary get served meanwhile.
        ASSERT_TRUE(second.waitForExit(20s));
        EXPECT_EQ(second.exitCode(), 0) << second.standardError().toStdString();
        // It handed over before it touched the store.
        EXPECT_FALSE(QFile::exists(XdgPaths::dataHome() + QStringLiteral("/com.sorvane.app/Sorvane.store.lock")));
    }

    AppStateRig rig;
    CountingLaunchSteps steps;
    ManualDelayScheduler scheduler;
    AppDelegate delegate { steps, UserDefaults::standard(), scheduler, false };
    SingleInstance instance { QDBusConnection::sessionBus() };
    int settingsRequests { 0 };
};

}

TEST_F(SingleInstanceTest, TheSupportLinkSetsTheThankYouInTheRunningProcess)
{
    // A support link both activates and shows the popover once, and sets the thank-you flag in
    // this process's state.
    launchSecond({ QStringLiteral("sorvane:///support/success") });
    EXPECT_TRUE(rig.state->showSupportThankYou());
    EXPECT_EQ(steps.activations, 1);
    EXPECT_EQ(steps.popovers, 1);
}

TEST_F(SingleInstanceTest, APlainSecondLaunchReopens)
{
    // With no arguments the hand-over is a reopen: one popover and no thank-you.
    launchSecond({});
    EXPECT_EQ(steps.popovers, 1);
    EXPECT_FALSE(rig.state->showSupportThankYou());
}

TEST_F(SingleInstanceTest, TheSettingsSwitchAsksTheRunningProcessForItsSettingsWindow)
{
    // The settings switch alone raises settingsRequested and shows no popover.
    launchSecond({ QStringLiteral("--settings") });
    EXPECT_EQ(settingsRequests, 1);
    EXPECT_EQ(steps.popovers, 0);

    // With a link as well, both are handed over.
    launchSecond({ QStringLiteral("--settings"), QStringLiteral("sorvane:///support/success") });
    EXPECT_EQ(settingsRequests, 2);
    EXPECT_TRUE(rig.state->showSupportThankYou());
}

TEST_F(SingleInstanceTest, AForeignLinkOnlyActivates)
{
    // A trailing slash, a foreign scheme and another sorvane path are each only an activation;
    // none shows the popover or sets the thank-you.
    for (const char* link : { "sorvane:///support/success/", "https://example.com/pay", "sorvane:///settings" }) {
        SCOPED_TRACE(link);
        launchSecond({ QString::fromLatin1(link) });
    }
    EXPECT_EQ(steps.activations, 3);
    EXPECT_EQ(steps.popovers, 0);
    EXPECT_FALSE(rig.state->showSupportThankYou());
}

TEST(SingleInstanceWithoutBusTest, TheStoreLockRefusesASecondProcessWithAClearMessage)
{
    // Fresh XDG folders give both programs the same, new store.
    TempXdgDirs dirs;
    SorvaneProcess first;
    first.environment().insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    // With this bus address neither program can reach a session bus, so no hand-over can happen
    // and only the store lock decides.
    first.environment().insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), QStringLiteral("disabled:"));
    first.start();
    // The second is started only after the first has written this text to stderr.
    ASSERT_TRUE(first.waitForStandardError(QStringLiteral("Sensing:"), 30s)) << first.standardError().toStdString();

    SorvaneProcess second;
    // A copy of the first's environment, so the second uses the same folders and the same disabled
    // bus.
    second.environment() = first.environment();
    second.start();
    ASSERT_TRUE(second.waitForExit(20s));
    EXPECT_NE(second.exitCode(), 0);
    EXPECT_TRUE(second.standardError().contains(QStringLiteral("Another Sorvane process is using the store")))
        << second.standardError().toStdString();
    EXPECT_TRUE(first.isRunning());
    // The first must still end within 5 s of SIGTERM after refusing the second.
    first.signal(SIGTERM);
    EXPECT_TRUE(first.waitForExit(5s));
}
