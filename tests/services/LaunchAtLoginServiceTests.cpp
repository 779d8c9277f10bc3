/*
 * Tests the service that turns launch-at-login requests into register and unregister calls on a
 * login-item backend, here a recording fake or the XDG autostart file. setEnabled writes the
 * wanted value to the defaults at once and queues the request. Queued requests run in order on
 * later turns of the event loop, and each completion callback receives success or failure. After a
 * failure the defaults are rewritten to the backend's real state. Every test runs in fresh XDG
 * folders.
 */
#include "services/LaunchAtLoginService.h"

#include "model/UserDefaults.h"
#include "platform/XdgAutostartEntry.h"
#include "support/FakeLoginItemService.h"
#include "support/TestEnvironment.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

namespace {

using Call = FakeLoginItemService::Call;

const QString key = QStringLiteral("launchAtLoginEnabled");

// Pumps the event loop until no request is pending, at most 100 turns, then one extra turn.
void settle(const LaunchAtLoginService& service)
{
    for (int i = 0; i < 100 && service.hasPendingRequests(); ++i)
        QCoreApplication::processEvents();
    QCoreApplication::processEvents();
}

class LaunchAtLoginServiceTest : public testing::Test {
protected:
    TempXdgDirs dirs;
    UserDefaults& defaults { UserDefaults::standard() };
    FakeLoginItemService loginItem;
    // Declared after loginItem and defaults, so both exist before the service is built on them.
    LaunchAtLoginService service { loginItem, defaults };
    std::vector<bool> results;

    // The returned completion appends each result in the order completions arrive.
    std::function<void(bool)> record()
    {
        return [this](bool succeeded) { results.push_back(succeeded); };
    }
};

TEST_F(LaunchAtLoginServiceTest, RequestIsRememberedAtOnceAndAppliedLater)
{
    service.setEnabled(true, record());
    EXPECT_EQ(defaults.boolValue(key), true);
    EXPECT_TRUE(loginItem.calls.empty()) << "applied on a later turn of the event loop";
    EXPECT_TRUE(results.empty());
    settle(service);
    EXPECT_EQ(loginItem.calls, std::vector { Call::registerItem });
    EXPECT_EQ(results, std::vector { true });
    EXPECT_TRUE(service.isEnabled());
}

TEST_F(LaunchAtLoginServiceTest, QuickTogglesAreAllAppliedInOrder)
{
    service.setEnabled(true, record());
    service.setEnabled(true, record());
    service.setEnabled(false, record());
    service.setEnabled(true, record());
    settle(service);
    // The second request finds the item enabled and succeeds without asking the system again.
    EXPECT_EQ(loginItem.calls, (std::vector { Call::registerItem, Call::unregisterItem, Call::registerItem }));
    // Every request gets its own completion, including the one that needed no system call.
    EXPECT_EQ(results, (std::vector { true, true, true, true }));
    EXPECT_TRUE(service.isEnabled());
    EXPECT_EQ(defaults.boolValue(key), true);
}

TEST_F(LaunchAtLoginServiceTest, ARequestMadeFromACompletionQueuesBehindTheOthers)
{
    // The inner request is made while the first completes, so it queues behind the second outer
    // request: results true, true, false.
    service.setEnabled(true, [&](bool) {
        results.push_back(true);
        service.setEnabled(false, [&](bool) { results.push_back(false); });
    });
    service.setEnabled(true, [&](bool) { results.push_back(true); });
    settle(service);
    EXPECT_EQ(results, (std::vector { true, true, false }));
    EXPECT_FALSE(service.isEnabled());
}

TEST_F(LaunchAtLoginServiceTest, DisablingWhatIsNotRegisteredSucceedsWithoutTheSystem)
{
    // The fake starts unregistered, so disabling needs no call.
    service.setEnabled(false, record());
    settle(service);
    EXPECT_TRUE(loginItem.calls.empty());
    EXPECT_EQ(results, std::vector { true });
}

TEST_F(LaunchAtLoginServiceTest, AFailureLeavesTheRealStateInTheDefaults)
{
    loginItem.failRegister = true;
    service.setEnabled(true, record());
    EXPECT_EQ(defaults.boolValue(key), true);
    settle(service);
    EXPECT_EQ(results, std::vector { false });
    EXPECT_EQ(defaults.boolValue(key), false);

    // Marking the fake as registered makes the disable reach unregister. When that fails, the
    // defaults return to true, matching the item still registered.
    loginItem.current = LoginItemStatus::enabled;
    loginItem.failUnregister = true;
    service.setEnabled(false, record());
    settle(service);
    EXPECT_EQ(results, (std::vector { false, false }));
    EXPECT_EQ(defaults.boolValue(key), true);
}

TEST_F(LaunchAtLoginServiceTest, WorksOnTheAutostartFile)
{
    // The argument is the program path the autostart entry launches. standardPath lies inside the
    // temporary config home.
    XdgAutostartEntry entry(QStringLiteral("/opt/Sorvane/sorvane"));
    LaunchAtLoginService fileService(entry, defaults);
    EXPECT_FALSE(fileService.isEnabled());
    fileService.setEnabled(true, record());
    settle(fileService);
    EXPECT_TRUE(QFile::exists(XdgAutostartEntry::standardPath()));
    EXPECT_TRUE(fileService.isEnabled());
    fileService.setEnabled(false, record());
    settle(fileService);
    EXPECT_FALSE(QFile::exists(XdgAutostartEntry::standardPath()));
    EXPECT_FALSE(fileService.isEnabled());
    EXPECT_EQ(results, (std::vector { true, true }));

    // A file where the autostart folder should be makes the registration fail for real.
    ASSERT_TRUE(QDir(dirs.configHome() + QStringLiteral("/autostart")).removeRecursively());
    // An empty file under the autostart folder's name makes writing the entry fail.
    QFile blocker(dirs.configHome() + QStringLiteral("/autostart"));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    fileService.setEnabled(true, record());
    settle(fileService);
    EXPECT_EQ(results.back(), false);
    EXPECT_EQ(defaults.boolValue(key), false);
    EXPECT_FALSE(fileService.isEnabled());
}

}
