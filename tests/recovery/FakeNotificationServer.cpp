/*
 * Serves the org.freedesktop.Notifications interface on a private bus for tests, and adds a second
 * client that forges its signals. The server records each Notify call in order and each
 * CloseNotification id, and shown() derives the still-open ids from those two lists. Each instance
 * opens its own named connection, so the server and the impostor reach the bus under different
 * unique names. The emit helpers send a signal and then block on a call to the bus, so a test can
 * check the receiver as soon as they return.
 */
#include "FakeNotificationServer.h"

#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QTimer>
#include <algorithm>

namespace {

const QString service = QStringLiteral("org.freedesktop.Notifications");
const QString path = QStringLiteral("/org/freedesktop/Notifications");

// The counter is shared by every prefix and makes each connection name new, because connectToBus
// hands back the existing connection when a name is reused. For example, the first server gets
// "fake-notifications-1" and an impostor made next gets "impostor-2".
QString uniqueConnectionName(const char* prefix)
{
    static int counter = 0;
    return QStringLiteral("%1-%2").arg(QLatin1String(prefix)).arg(++counter);
}

// Waits for a round trip to the bus, so that what was sent before has been routed.
void roundTrip(QDBusConnection& connection)
{
    // The bus handles a connection's messages in the order they were sent, so once this reply
    // arrives, any signal sent earlier has been routed.
    connection.interface()->isServiceRegistered(QStringLiteral("org.freedesktop.DBus"));
}

}

FakeNotificationServer::FakeNotificationServer(const QString& busAddress)
    : m_connectionName(uniqueConnectionName("fake-notifications"))
    , m_connection(QDBusConnection::connectToBus(busAddress, m_connectionName))
{
    // Only Q_SCRIPTABLE slots are exported, so the three interface methods are callable while the
    // emit helpers are not.
    m_connection.registerObject(path, this, QDBusConnection::ExportScriptableSlots);
    // ownsService() stays false when the connection failed or another client already holds the
    // name.
    m_ownsService = m_connection.isConnected() && m_connection.registerService(service);
}

FakeNotificationServer::~FakeNotificationServer()
{
    m_connection.unregisterObject(path);
    m_connection.unregisterService(service);
    QDBusConnection::disconnectFromBus(m_connectionName);
}

uint FakeNotificationServer::Notify(const QString& appName, uint replacesId, const QString& appIcon,
    const QString& summary, const QString& body, const QStringList& actions, const QVariantMap& hints, int timeout)
{
    notifications.push_back({ appName, replacesId, appIcon, summary, body, actions, hints, timeout });
    // Ids come from the list length after the push, so the first call returns 1 and the third
    // returns 3; a nonzero replacesId still gets a new id.
    const uint id = uint(notifications.size());
    if (replyDelay > std::chrono::milliseconds::zero()) {
        // With a delay, the reply is built now from the current call's message and sent later by
        // the timer. The value returned below is then not sent, but the notification is already
        // recorded.
        setDelayedReply(true);
        QTimer::singleShot(replyDelay, this, [this, reply = message().createReply(id)] { m_connection.send(reply); });
    }
    return id;
}

std::vector<uint> FakeNotificationServer::shown() const
{
    std::vector<uint> ids;
    // Example: three notifications and closed = {2} give {1, 3}. Closed ids above the count, or
    // repeated, change nothing.
    for (uint id = 1; id <= uint(notifications.size()); ++id)
        if (std::find(closed.begin(), closed.end(), id) == closed.end())
            ids.push_back(id);
    return ids;
}

void FakeNotificationServer::CloseNotification(uint id)
{
    closed.push_back(id);
}

QStringList FakeNotificationServer::GetCapabilities()
{
    return { QStringLiteral("actions"), QStringLiteral("body"), QStringLiteral("sound") };
}

void FakeNotificationServer::emitActionInvoked(uint id, const QString& actionKey)
{
    QDBusMessage signal = QDBusMessage::createSignal(path, service, QStringLiteral("ActionInvoked"));
    signal << id << actionKey;
    m_connection.send(signal);
    roundTrip(m_connection);
}

void FakeNotificationServer::emitClosed(uint id)
{
    QDBusMessage signal = QDBusMessage::createSignal(path, service, QStringLiteral("NotificationClosed"));
    signal << id << uint(2);
    m_connection.send(signal);
    roundTrip(m_connection);
}

NotificationImpostor::NotificationImpostor(const QString& busAddress)
    : m_connectionName(uniqueConnectionName("impostor"))
    , m_connection(QDBusConnection::connectToBus(busAddress, m_connectionName))
{
}

NotificationImpostor::~NotificationImpostor()
{
    QDBusConnection::disconnectFromBus(m_connectionName);
}

void NotificationImpostor::emitActionInvoked(uint id, const QString& actionKey)
{
    QDBusMessage signal = QDBusMessage::createSignal(path, service, QStringLiteral("ActionInvoked"));
    signal << id << actionKey;
    m_connection.send(signal);
    roundTrip(m_connection);
}
