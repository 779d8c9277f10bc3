#include "FakeSessionServices.h"
#include "platform/SessionNotices.h"
#include "support/PlatformTestKit.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <gmock/gmock.h>

// These tests run on a private session bus (dbus-run-session); the system bus is pointed at the same
// daemon, where the fakes play logind and the screen savers.

using namespace std::chrono_literals;
using testing::ElementsAre;

namespace {

const QString managerInterface = QStringLiteral("org.freedesktop.login1.Manager");

class SessionNoticesTest : public testing::Test {
protected:
    static void SetUpTestSuite()
    {
        // Must happen before the process first asks for its system bus.
        qputenv("DBUS_SYSTEM_BUS_ADDRESS", qgetenv("DBUS_SESSION_BUS_ADDRESS"));
    }

    void SetUp() override
    {
        ASSERT_FALSE(busAddress().isEmpty()) << "needs a private session bus";
        ASSERT_TRUE(QDBusConnection::systemBus().isConnected());
    }

    static QString busAddress() { return qEnvironmentVariable("DBUS_SESSION_BUS_ADDRESS"); }

    std::unique_ptr<SessionNotices> makeNotices()
    {
        auto notices = std::make_unique<SessionNotices>();
        notices->setObserver(&m_observer);
        return notices;
    }

    RecordingSensingObserver m_observer;
    ScopedEnvironmentVariable m_sessionId { "XDG_SESSION_ID", QByteArray("1") };
};

}

TEST_F(SessionNoticesTest, SleepIsAnnouncedWhileTheDelayInhibitorIsHeldAndWakeTakesANewOne)
{
    FakeLogind logind(busAddress());
    ASSERT_TRUE(logind.ownsService());
    std::unique_ptr<SessionNotices> notices = makeNotices();
    ASSERT_TRUE(waitUntil([&] { return notices->holdsSleepInhibitor(); }, 5s));
    ASSERT_EQ(logind.inhibitArguments.size(), 1u);
    EXPECT_EQ(logind.inhibitArguments[0].value(0), "sleep");
    EXPECT_EQ(logind.inhibitArguments[0].value(3), "delay");
    EXPECT_FALSE(logind.inhibitorReleased(0));

    // Like the activity monitor, the observer queues its evaluation; it must still run before sleep.
    std::optional<bool> heldDuringEvaluation;
    m_observer.onNotice = [&](const QString& notice) {
        if (notice == "sleep")
            QMetaObject::invokeMethod(
                notices.get(), [&] { heldDuringEvaluation = !logind.inhibitorReleased(0); }, Qt::QueuedConnection);
    };

    Impostor impostor(busAddress());
    impostor.emitSignal(
        QStringLiteral("/org/freedesktop/login1"), managerInterface, QStringLiteral("PrepareForSleep"), { true });
    logind.emitPrepareForSleep(true);
    ASSERT_TRUE(waitUntil([&] { return logind.inhibitorReleased(0); }, 5s));
    EXPECT_EQ(heldDuringEvaluation, true);
    EXPECT_FALSE(notices->holdsSleepInhibitor());
    EXPECT_TRUE(notices->isSleeping());

    impostor.emitSignal(
        QStringLiteral("/org/freedesktop/login1"), managerInterface, QStringLiteral("PrepareForSleep"), { false });
    logind.emitPrepareForSleep(false);
    ASSERT_TRUE(waitUntil([&] { return notices->holdsSleepInhibitor(); }, 5s));
    EXPECT_EQ(logind.inhibitArguments.size(), 2u);
    EXPECT_FALSE(notices->isSleeping());
    runEventLoop(100ms);
    EXPECT_THAT(m_observer.notices, ElementsAre("sleep", "wake")) << "the impostor's signals are not heard";
}

TEST_F(SessionNoticesTest, FollowsTheLockedHintOfOurLogindSession)
{
    FakeLogind logind(busAddress());
    logind.lockedHint = true; // locked when we start: the baseline, not a notice
    std::unique_ptr<SessionNotices> notices = makeNotices();
    ASSERT_TRUE(waitUntil([&] { return notices->isLocked(); }, 5s));
    EXPECT_EQ(notices->sessionPath(), FakeLogind::sessionPath);

    Impostor impostor(busAddress());
    const QString sessionPath = QString::fromLatin1(FakeLogind::sessionPath);
    const QString properties = QStringLiteral("org.freedesktop.DBus.Properties");
    const QString session = QStringLiteral("org.freedesktop.login1.Session");
    logind.emitLockedHintChanged(false);
    ASSERT_TRUE(waitUntil([&] { return m_observer.notices.size() == 1; }, 5s));

    // Neither a signal from another sender nor another interface's LockedHint is ours; the owner's
    // repeated "unlocked" that follows them changes nothing.
    impostor.emitSignal(sessionPath, properties, QStringLiteral("PropertiesChanged"),
        { session, QVariantMap { { "LockedHint", true } }, QStringList() });
    QDBusMessage other = QDBusMessage::createSignal(sessionPath, properties, QStringLiteral("PropertiesChanged"));
    other << QStringLiteral("org.example.Other") << QVariantMap { { "LockedHint", true } } << QStringList();
    logind.connection().send(other);
    logind.emitLockedHintChanged(false);
    logind.emitLockedHintChanged(true);
    ASSERT_TRUE(waitUntil([&] { return m_observer.notices.size() == 2; }, 5s));

    // An invalidated hint is read again.
    logind.lockedHint = false;
    logind.emitLockedHintInvalidated();
    ASSERT_TRUE(waitUntil([&] { return m_observer.notices.size() == 3; }, 5s));
    runEventLoop(100ms);
    EXPECT_THAT(m_observer.notices, ElementsAre("unlock", "lock", "unlock"));
    EXPECT_FALSE(notices->isLocked());
}

TEST_F(SessionNoticesTest, FindsOurSessionByIdThenByProcessThenThroughTheUser)
{
    struct Case {
        const char* why;
        std::optional<QByteArray> sessionId;
        bool answerByPid;
        QStringList expectedCalls;
    };
    const Case cases[] = {
        { "session ID in the environment", QByteArray("1"), true, { "GetSession" } },
        { "no session ID", std::nullopt, true, { "GetSessionByPID" } },
        { "started outside any session", std::nullopt, false, { "GetSessionByPID", "Get" } },
    };
    for (const Case& c : cases) {
        FakeLogind logind(busAddress());
        logind.answerSessionByPid = c.answerByPid;
        ScopedEnvironmentVariable sessionId("XDG_SESSION_ID", c.sessionId);
        std::unique_ptr<SessionNotices> notices = makeNotices();
        ASSERT_TRUE(waitUntil([&] { return !notices->sessionPath().isEmpty(); }, 5s)) << c.why;
        EXPECT_EQ(notices->sessionPath(), FakeLogind::sessionPath) << c.why;
        // Inhibit is asked first, the lock state last.
        QStringList lookups = logind.calls;
        ASSERT_TRUE(waitUntil([&] { return logind.calls.size() == c.expectedCalls.size() + 2; }, 5s)) << c.why;
        lookups = logind.calls.mid(1, c.expectedCalls.size());
        EXPECT_EQ(lookups, c.expectedCalls) << c.why;
    }
}

TEST_F(SessionNoticesTest, ScreenSaversLockWhileAnyIsActiveAndOnlyTheirOwnersCount)
{
    // No logind at all: those notices never come, nothing fails.
    FakeScreenSaver freedesktop(
        busAddress(), "org.freedesktop.ScreenSaver", "/org/freedesktop/ScreenSaver", "org.freedesktop.ScreenSaver");
    FakeScreenSaver gnome(busAddress(), "org.gnome.ScreenSaver", "/org/gnome/ScreenSaver", "org.gnome.ScreenSaver");
    ASSERT_TRUE(freedesktop.ownsService() && gnome.ownsService());
    std::unique_ptr<SessionNotices> notices = makeNotices();
    Impostor impostor(busAddress());
    // Subscriptions are made on the connection's own thread; a round trip makes sure they are in place.
    QDBusConnection::sessionBus().interface()->isServiceRegistered(QStringLiteral("org.freedesktop.DBus"));

    gnome.emitActiveChanged(true);
    ASSERT_TRUE(waitUntil([&] { return m_observer.notices.size() == 1; }, 5s));

    // Each signal from a non-owner would change the overall state if it were heard.
    impostor.emitSignal("/org/gnome/ScreenSaver", "org.gnome.ScreenSaver", "ActiveChanged", { false });
    freedesktop.emitActiveChanged(true); // already locked
    gnome.emitActiveChanged(false); // the other is still active
    freedesktop.emitActiveChanged(false);
    ASSERT_TRUE(waitUntil([&] { return m_observer.notices.size() == 2; }, 5s));

    impostor.emitSignal("/org/freedesktop/ScreenSaver", "org.freedesktop.ScreenSaver", "ActiveChanged", { true });
    gnome.emitActiveChanged(true);
    gnome.emitActiveChanged(false);
    ASSERT_TRUE(waitUntil([&] { return m_observer.notices.size() == 4; }, 5s))
        << m_observer.notices.join(", ").toStdString();
    runEventLoop(100ms);
    EXPECT_THAT(m_observer.notices, ElementsAre("lock", "unlock", "lock", "unlock"));
    EXPECT_FALSE(notices->holdsSleepInhibitor());
}
