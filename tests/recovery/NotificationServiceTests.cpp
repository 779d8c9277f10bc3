/*
 * Tests NotificationService through the real DBusNotificationServer adapter, against a
 * FakeNotificationServer that owns the notification name on the private bus. They cover what a
 * Notify call carries, how action and close signals reach the take-break, later and update
 * handlers, the 900-second snooze, and how posted notifications are closed. The fixture's
 * deliver() posts a prompt and waits for the server's id to come back, because that id arrives
 * asynchronously. answer() makes the fake emit an action, then spins the event loop so the signal
 * can reach the service. The last test starts its own dbus-daemon with an activatable notification
 * service, to check how permission is judged when nobody owns the name.
 */
#include "FakeNotificationServer.h"
#include "persistence/StoredMetrics.h"
#include "platform/DBusNotificationServer.h"
#include "recovery/NotificationService.h"
#include "support/AppStateRig.h"
#include "support/FakeAppServices.h"
#include "support/ManualClock.h"
#include "support/PlatformTestKit.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <algorithm>
#include <gtest/gtest.h>

// These tests run on a private session bus (dbus-run-session) where a fake plays the desktop's
// notification server.

using namespace std::chrono_literals;

namespace {

// Each call makes a new uuid, so every prompt is distinct. The message holds <, > and & so the
// escaping of the body can be checked.
RecoveryPrompt promptOf(RecoveryTriggerLevel level, QString title = QStringLiteral("Time to move"))
{
    return RecoveryPrompt { QUuid::createUuid(), level, std::move(title),
        QStringLiteral("You've been at it <a while> & more."), RecoveryType::stretch, 180, {}, std::nullopt };
}

class NotificationServiceTest : public testing::Test {
protected:
    // SetUp asserts, so a missing bus or an unowned name stops the test before anything is posted.
    // The handlers only count calls, and the tests compare those counts.
    void SetUp() override
    {
        ASSERT_FALSE(busAddress().isEmpty()) << "needs a private session bus";
        ASSERT_TRUE(m_server->ownsService());
        m_service.setActionHandlers([this] { ++takeBreaks; }, [this] { ++laters; });
        m_service.setUpdateAvailableTapHandler([this] { ++updateTaps; });
    }

    static QString busAddress() { return qEnvironmentVariable("DBUS_SESSION_BUS_ADDRESS"); }

    // Posts a prompt and waits until the server has it and its id has come back.
    uint deliver(const RecoveryPrompt& prompt, bool critical = false)
    {
        const size_t before = m_server->notifications.size();
        const size_t postedBefore = m_service.posted().size();
        // Critical is honoured only for the two high levels. In that case the service plays
        // triTone at volume 0.6 itself.
        m_service.deliverRecoveryPrompt(prompt, critical, CriticalAlertSound::triTone, 0.6);
        EXPECT_TRUE(waitUntil([&] { return m_service.posted().size() > postedBefore; }, 5s));
        EXPECT_EQ(m_server->notifications.size(), before + 1);
        return uint(m_server->notifications.size());
    }

    void answer(uint id, const char* action)
    {
        m_server->emitActionInvoked(id, QLatin1String(action));
        // 100 ms lets the signal cross the bus and be handled before the caller checks the
        // counters.
        runEventLoop(100ms);
    }

    // Held in a unique_ptr so that PermissionFollowsTheServersPresence can reset it and take the
    // server off the bus.
    std::unique_ptr<FakeNotificationServer> m_server { std::make_unique<FakeNotificationServer>(busAddress()) };
    // The clock stands still at a fixed reference time until advanced, so snooze deadlines compare
    // exactly.
    ManualClock m_clock { Date::fromReference(800'000'000) };
    FakeSoundPlayer m_sounds;
    DBusNotificationServer m_dbus { QDBusConnection::sessionBus() };
    // Declared after the server, clock, sounds and adapter, so it is built after them and
    // destroyed before them.
    NotificationService m_service { m_dbus, m_clock, m_sounds };
    int takeBreaks { 0 };
    int laters { 0 };
    int updateTaps { 0 };
};

}

TEST_F(NotificationServiceTest, NotifyCarriesTheActionsHintsAndEscapedTexts)
{
    deliver(promptOf(RecoveryTriggerLevel::recommended));
    ASSERT_EQ(m_server->notifications.size(), 1u);
    const FakeNotificationServer::Notification& sent = m_server->notifications[0];
    EXPECT_EQ(sent.appName, QStringLiteral("Sorvane"));
    EXPECT_EQ(sent.replacesId, 0u);
    EXPECT_EQ(sent.summary, QStringLiteral("Time to move"));
    // The three markup characters become entities. The apostrophe is left as it is.
    EXPECT_EQ(sent.body, QStringLiteral("You've been at it &lt;a while&gt; &amp; more."));
    // The actions come as key and label pairs. The "default" key, a click on the notification
    // itself, carries the same label as TAKE_BREAK.
    EXPECT_EQ(sent.actions,
        (QStringList { "default", "Take a recovery break", "TAKE_BREAK", "Take a recovery break", "LATER", "Later" }));
    EXPECT_EQ(sent.hints.value("desktop-entry").toString(), QStringLiteral("com.sorvane.app"));
    EXPECT_EQ(sent.hints.value("category").toString(), QStringLiteral("x-sorvane.recovery-prompt"));
    // Urgency 1 is normal. Non-critical prompts use the server's own sound, so no alert of ours is
    // played.
    EXPECT_EQ(sent.hints.value("urgency").toInt(), 1);
    EXPECT_EQ(sent.hints.value("sound-name").toString(), QStringLiteral("message-new-instant"));
    EXPECT_TRUE(m_sounds.played.empty());

    ASSERT_EQ(m_service.deliveredRecoveryPromptIdentifiers().size(), 1);
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^recovery-2-[0-9A-F-]{36}$"))
                    .match(m_service.deliveredRecoveryPromptIdentifiers()[0])
                    .hasMatch());
    // posted() is looked up by the server's id, and the first notification's id is 1.
    const NotificationService::Posted& posted = m_service.posted().at(1);
    EXPECT_EQ(posted.userInfo.value("recoveryType").toString(), QStringLiteral("stretch"));
    EXPECT_EQ(posted.userInfo.value("duration").toDouble(), 180.0);

    // Critical only for the two high levels: silent on the server, our own alert sound instead.
    deliver(promptOf(RecoveryTriggerLevel::light), true);
    // A light prompt marked critical is still posted at urgency 1 with no sound of ours.
    EXPECT_EQ(m_server->notifications[1].hints.value("urgency").toInt(), 1);
    EXPECT_TRUE(m_sounds.played.empty());
    deliver(promptOf(RecoveryTriggerLevel::immersive), true);
    // An immersive prompt marked critical is posted at urgency 2 with the server's sound
    // suppressed. Our own alert replaces it, played exactly once.
    EXPECT_EQ(m_server->notifications[2].hints.value("urgency").toInt(), 2);
    EXPECT_TRUE(m_server->notifications[2].hints.value("suppress-sound").toBool());
    EXPECT_FALSE(m_server->notifications[2].hints.contains("sound-name"));
    ASSERT_EQ(m_sounds.played.size(), 1u);
    EXPECT_EQ(m_sounds.played[0].sound, CriticalAlertSound::triTone);
    EXPECT_EQ(m_sounds.played[0].volume, 0.6);
}

TEST_F(NotificationServiceTest, RoutingTable)
{
    // Posted first, so the update notification gets id 1 and prompts in the loop get 2 and up.
    m_service.postUpdateAvailableNotification(QStringLiteral("2.1"));
    ASSERT_TRUE(waitUntil([&] { return m_service.posted().size() == 1; }, 5s));
    EXPECT_EQ(m_server->notifications[0].summary, QStringLiteral("Update available"));
    EXPECT_EQ(m_server->notifications[0].body, QStringLiteral("Sorvane 2.1 is ready to install."));
    const uint update = 1;

    // Each case names the action to send and the expected count for each handler. snoozed says
    // whether LATER set a snooze deadline.
    struct Case {
        const char* name;
        const char* action;
        bool onUpdate;
        int takeBreaks;
        int laters;
        int updateTaps;
        bool snoozed;
    };
    const Case cases[] = {
        { "take a break", "TAKE_BREAK", false, 1, 0, 0, false },
        { "a click on the notification itself", "default", false, 1, 0, 0, false },
        { "later", "LATER", false, 0, 1, 0, true },
        { "a click on the update notification", "default", true, 0, 0, 1, false },
        { "an unknown action", "OPEN_SETTINGS", false, 0, 0, 0, false },
    };
    // Every case resets the counters and the snooze, then answers either the update notification
    // or a freshly delivered light prompt.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        takeBreaks = laters = updateTaps = 0;
        m_service.setSnoozedUntil(std::nullopt);
        const uint id = c.onUpdate ? update : deliver(promptOf(RecoveryTriggerLevel::light));
        answer(id, c.action);
        EXPECT_EQ(takeBreaks, c.takeBreaks);
        EXPECT_EQ(laters, c.laters);
        EXPECT_EQ(updateTaps, c.updateTaps);
        EXPECT_EQ(m_service.snoozedUntil().has_value(), c.snoozed);
        if (c.snoozed) {
            // The clock never moves in this test, so the deadline is exactly 900 seconds after
            // now.
            EXPECT_EQ(*m_service.snoozedUntil(), m_clock.now() + 900);
        }
        // Only prompt notifications are removed here. The update notification keeps id 1 for its
        // later case.
        m_service.removeDeliveredRecoveryPrompts();
    }
}

TEST_F(NotificationServiceTest, OnlyTheServersAnswersAboutOpenNotificationsCount)
{
    const uint id = deliver(promptOf(RecoveryTriggerLevel::recommended));

    // Another connection on the same bus emits the same signal. The service ignores it because the
    // sender does not own the server's name.
    NotificationImpostor impostor(busAddress());
    impostor.emitActionInvoked(id, QStringLiteral("TAKE_BREAK"));
    runEventLoop(100ms);
    EXPECT_EQ(takeBreaks, 0) << "a foreign sender";

    answer(id + 7, "TAKE_BREAK");
    EXPECT_EQ(takeBreaks, 0) << "an id this process never posted";

    answer(id, "TAKE_BREAK");
    EXPECT_EQ(takeBreaks, 1);
    // The first TAKE_BREAK settled this id. The repeat and the LATER after it leave both counters
    // unchanged.
    answer(id, "TAKE_BREAK");
    answer(id, "LATER");
    EXPECT_EQ(takeBreaks, 1) << "already answered";
    EXPECT_EQ(laters, 0);

    // Settled by the prompt's own window: its notification is taken down and its answers ignored.
    const uint second = deliver(promptOf(RecoveryTriggerLevel::recommended));
    m_service.removeDeliveredRecoveryPrompts();
    answer(second, "LATER");
    EXPECT_EQ(laters, 0);

    // Closed by the user on the server's side: nothing can answer for it any more.
    const uint third = deliver(promptOf(RecoveryTriggerLevel::recommended));
    // Once the server reports the notification closed, its id no longer routes answers.
    m_server->emitClosed(third);
    runEventLoop(100ms);
    answer(third, "TAKE_BREAK");
    EXPECT_EQ(takeBreaks, 1);
}

TEST_F(NotificationServiceTest, LaterHoldsBackEveryPromptNotificationFor900Seconds)
{
    const uint id = deliver(promptOf(RecoveryTriggerLevel::recommended));
    answer(id, "LATER");
    ASSERT_EQ(laters, 1);

    // The backup of the next prompt and the fallback of a failed window both go through here.
    m_clock.advance(899);
    m_service.deliverRecoveryPrompt(promptOf(RecoveryTriggerLevel::light), false, CriticalAlertSound::clearBell, 0.3);
    m_service.deliverRecoveryPrompt(
        promptOf(RecoveryTriggerLevel::immersive), false, CriticalAlertSound::clearBell, 0.3);
    runEventLoop(200ms);
    EXPECT_EQ(m_server->notifications.size(), 1u);
    // Only the first prompt's identifier may still be listed. The held-back ones never add one.
    EXPECT_TRUE(m_service.deliveredRecoveryPromptIdentifiers().size() <= 1);

    // At exactly 900 seconds the snooze has run out: deadline t+900, now t+900, and the next
    // prompt is posted.
    m_clock.advance(1);
    deliver(promptOf(RecoveryTriggerLevel::light));
    EXPECT_EQ(m_server->notifications.size(), 2u);
}

// AppState settles the prompt through the service, on a server that keeps a notification until it is
// told to close it: every posted notification of the prompt comes down, the answered one included, once.
TEST_F(NotificationServiceTest, AnAnswerTakesEveryPostedPromptNotificationDownOnce)
{
    // The rig's AppState settles prompts through this fixture's service, so its closes reach the
    // fake server.
    AppStateRig rig;
    rig.notificationDeliverer = &m_service;
    rig.start();
    // accepted and snoozed are the expected increases of the two stored metrics for each answer.
    struct Case {
        const char* name;
        const char* action;
        qint64 accepted;
        qint64 snoozed;
    };
    const Case cases[] = {
        { "Take a recovery break", "TAKE_BREAK", 1, 0 },
        { "Later", "LATER", 0, 1 },
        { "a click on the notification", "default", 1, 0 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Accepting in an earlier case starts a recovery, which is ended here so each case starts
        // idle.
        if (rig.state->activeRecovery())
            rig.state->endRecovery(false);
        m_service.setSnoozedUntil(std::nullopt);
        const qint64 acceptedBefore = rig.state->metricsService().cached()->promptsAccepted;
        const qint64 snoozedBefore = rig.state->metricsService().cached()->promptsSnoozed;
        const RecoveryPrompt prompt = promptOf(RecoveryTriggerLevel::recommended);
        // Making the prompt active and syncing lets AppState treat the answer as settling this
        // prompt.
        rig.state->recoveryService().activePrompt = prompt;
        rig.state->syncRecoveryState();
        // The prompt's backup notification, and the one posted in place of a window that failed.
        const uint backup = deliver(prompt);
        const uint fallback = deliver(prompt);

        // Only the fallback is answered. The backup must still come down.
        answer(fallback, c.action);
        EXPECT_FALSE(rig.state->activePrompt().has_value());
        // Closes travel over the bus, so the test waits up to 5 s for the fake to show nothing.
        ASSERT_TRUE(waitUntil([&] { return m_server->shown().empty(); }, 5s)) << m_server->shown().size() << " left";
        for (uint id : { backup, fallback })
            EXPECT_EQ(std::count(m_server->closed.begin(), m_server->closed.end(), id), 1) << id;

        // Late answers about withdrawn notifications change nothing.
        const size_t closes = m_server->closed.size();
        answer(fallback, c.action);
        answer(backup, "TAKE_BREAK");
        const StoredMetrics& after = *rig.state->metricsService().cached();
        EXPECT_EQ(after.promptsAccepted - acceptedBefore, c.accepted);
        EXPECT_EQ(after.promptsSnoozed - snoozedBefore, c.snoozed);
        // The late answers above caused no further Close calls and changed no metrics.
        EXPECT_EQ(m_server->closed.size(), closes);
        EXPECT_TRUE(m_service.posted().empty());
    }
}

TEST_F(NotificationServiceTest, RemovingTwiceClosesOnce)
{
    const uint first = deliver(promptOf(RecoveryTriggerLevel::light));
    const uint second = deliver(promptOf(RecoveryTriggerLevel::recommended));
    m_service.removeDeliveredRecoveryPrompts();
    m_service.removeDeliveredRecoveryPrompts();
    // The closes come back in posting order, one per notification. The extra 100 ms would let any
    // duplicate from the second removal arrive before the comparison.
    ASSERT_TRUE(waitUntil([&] { return m_server->closed.size() >= 2; }, 5s));
    runEventLoop(100ms);
    EXPECT_EQ(m_server->closed, (std::vector<uint> { first, second }));
}

TEST_F(NotificationServiceTest, APromptSettledBeforeTheServerAnsweredIsTakenDownWhenItsIdComes)
{
    // Removal is asked for before the server's id has returned. The service closes id 1 when the
    // reply comes and keeps nothing posted.
    m_service.deliverRecoveryPrompt(promptOf(RecoveryTriggerLevel::light), false, CriticalAlertSound::clearBell, 0.3);
    m_service.removeDeliveredRecoveryPrompts();
    ASSERT_TRUE(waitUntil([&] { return m_server->closed.size() == 1; }, 5s));
    EXPECT_EQ(m_server->closed[0], 1u);
    EXPECT_TRUE(m_service.posted().empty());
}

TEST_F(NotificationServiceTest, PermissionFollowsTheServersPresence)
{
    NotificationPermissionState state = NotificationPermissionState::notDetermined;
    // With the fake on the bus, the answer is checked right after the call, with no wait.
    m_service.refreshPermissionState([&](NotificationPermissionState s) { state = s; });
    EXPECT_EQ(state, NotificationPermissionState::authorized);

    // With the fake gone the name has no owner, so permission turns to denied and is kept as the
    // service's state.
    m_server.reset();
    m_service.refreshPermissionState([&](NotificationPermissionState s) { state = s; });
    EXPECT_EQ(state, NotificationPermissionState::denied);
    EXPECT_EQ(m_service.permissionState(), NotificationPermissionState::denied);
}

// A desktop's notification daemon usually runs only once something asks for it: a bus that can start
// one on demand has a server, though nobody owns the name yet.
TEST(NotificationPermissionTest, AServerTheBusCanStartCountsAsPresent)
{
    // The temporary folder holds a services directory and a bus config, both removed when the test
    // ends.
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    QDir(folder.path()).mkdir(QStringLiteral("services"));
    QFile service(folder.filePath(QStringLiteral("services/org.freedesktop.Notifications.service")));
    ASSERT_TRUE(service.open(QIODevice::WriteOnly));
    // Exec=/bin/false is never run here: the file only makes the name activatable.
    service.write("[D-BUS Service]\nName=org.freedesktop.Notifications\nExec=/bin/false\n");
    service.close();
    QFile config(folder.filePath(QStringLiteral("session.conf")));
    ASSERT_TRUE(config.open(QIODevice::WriteOnly));
    // A minimal session bus listening on a socket in the folder, with EXTERNAL auth, the services
    // directory above and a policy that allows every send and name.
    config.write(QStringLiteral("<busconfig><type>session</type><listen>unix:tmpdir=%1</listen>"
                                "<auth>EXTERNAL</auth><servicedir>%1/services</servicedir>"
                                "<policy context=\"default\"><allow send_destination=\"*\" eavesdrop=\"true\"/>"
                                "<allow eavesdrop=\"true\"/><allow own=\"*\"/>"
                                "</policy></busconfig>")
                     .arg(folder.path())
                     .toUtf8());
    config.close();

    QProcess daemon;
    // --nofork keeps the daemon a child of this QProcess so terminate() can stop it.
    // --print-address=1 writes the address to standard output.
    daemon.start(QStringLiteral("dbus-daemon"),
        { QStringLiteral("--config-file=") + config.fileName(), QStringLiteral("--nofork"),
            QStringLiteral("--print-address=1") });
    // Reads until a whole line is ready: the bus address.
    while (!daemon.canReadLine())
        ASSERT_TRUE(daemon.waitForReadyRead(10000)) << "dbus-daemon did not start";
    const QString address = QString::fromUtf8(daemon.readLine()).trimmed();
    {
        // A named connection, so it can be disconnected by name once the block's objects using it
        // are gone.
        QDBusConnection bus = QDBusConnection::connectToBus(address, QStringLiteral("activatable"));
        ASSERT_TRUE(bus.isConnected());
        ASSERT_FALSE(bus.interface()->isServiceRegistered(QStringLiteral("org.freedesktop.Notifications")).value());

        ManualClock clock { Date::fromReference(800'000'000) };
        FakeSoundPlayer sounds;
        DBusNotificationServer server { bus };
        NotificationService notifications { server, clock, sounds };
        std::optional<NotificationPermissionState> state;
        notifications.refreshPermissionState([&](NotificationPermissionState s) { state = s; });
        // Here the answer arrives later, so the test waits up to 5 s for it.
        ASSERT_TRUE(waitUntil([&] { return state.has_value(); }, 5s));
        EXPECT_EQ(*state, NotificationPermissionState::authorized);
    }
    QDBusConnection::disconnectFromBus(QStringLiteral("activatable"));
    daemon.terminate();
    daemon.waitForFinished(5000);
}
