#include "FakeNotificationServer.h"
#include "platform/DBusNotificationServer.h"
#include "recovery/NotificationService.h"
#include "support/FakeAppServices.h"
#include "support/ManualClock.h"
#include "support/PlatformTestKit.h"

#include <QDBusConnection>
#include <gtest/gtest.h>

// A notification server that takes longer to answer Notify than the bus's usual 25-second reply
// timeout. This binary runs on a private session bus with its clock 100 times as fast (libfaketime,
// see CMakeLists.txt), so the minute the server takes passes in well under a second.

using namespace std::chrono_literals;

TEST(SlowNotificationServerTest, AnAnswerIsRoutedAndASettledPromptTakenDownOnceTheLateIdComes)
{
    const QString bus = qEnvironmentVariable("DBUS_SESSION_BUS_ADDRESS");
    ASSERT_FALSE(bus.isEmpty()) << "needs a private session bus";
    FakeNotificationServer server(bus);
    ASSERT_TRUE(server.ownsService());
    server.replyDelay = 60s;

    ManualClock clock { Date::fromReference(800'000'000) };
    FakeSoundPlayer sounds;
    DBusNotificationServer dbus { QDBusConnection::sessionBus() };
    NotificationService service { dbus, clock, sounds };
    int laters = 0;
    service.setActionHandlers({}, [&] { ++laters; });
    const auto deliver = [&] {
        service.deliverRecoveryPrompt(
            RecoveryPrompt { QUuid::createUuid(), RecoveryTriggerLevel::light, QStringLiteral("Time to move"),
                QStringLiteral("Stand up."), RecoveryType::stretch, 180, {}, std::nullopt },
            false, CriticalAlertSound::clearBell, 0.3);
    };

    // Shown on the desktop at once, its id known only a minute later: "Later" on it still counts.
    deliver();
    ASSERT_TRUE(waitUntil([&] { return !service.posted().empty(); }, 10min)) << "the server's id never came";
    server.emitActionInvoked(1, QLatin1String(NotificationService::laterAction));
    EXPECT_TRUE(waitUntil([&] { return laters == 1; }, 1min));

    // The answered notification is withdrawn.
    EXPECT_TRUE(waitUntil([&] { return server.closed == std::vector<uint> { 1 }; }, 1min));

    // Settled while the server still had to answer: taken down when the id comes.
    clock.advance(NotificationService::snoozeSeconds);
    deliver();
    service.removeDeliveredRecoveryPrompts();
    EXPECT_TRUE(waitUntil([&] { return server.closed == std::vector<uint> { 1, 2 }; }, 10min));
}

TEST(SlowNotificationServerTest, ANotifyStillUnansweredFailsWhenTheServerLeaves)
{
    auto server = std::make_unique<FakeNotificationServer>(qEnvironmentVariable("DBUS_SESSION_BUS_ADDRESS"));
    ASSERT_TRUE(server->ownsService());
    server->replyDelay = 1h;
    DBusNotificationServer dbus { QDBusConnection::sessionBus() };
    std::optional<std::optional<uint>> result;
    dbus.notify(NotificationRequest { QStringLiteral("Time to move"), {}, {}, {} },
        [&](std::optional<uint> id) { result = id; });
    ASSERT_TRUE(waitUntil([&] { return server->notifications.size() == 1; }, 1min));

    server.reset();
    ASSERT_TRUE(waitUntil([&] { return result.has_value(); }, 1min)) << "the call waits for a server that is gone";
    EXPECT_EQ(*result, std::nullopt);
}
