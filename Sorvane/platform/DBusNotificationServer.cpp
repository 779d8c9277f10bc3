/*
 * Talks to the desktop notification service over D-Bus and passes its signals to a Listener. The
 * constructor reads the current owner of the service name and follows it through a
 * QDBusServiceWatcher. The signal slots pass ActionInvoked and NotificationClosed to the listener
 * only when they come from that owner. notify sends Notify asynchronously and returns the id to
 * its completion; closeNotification sends without waiting; checkAvailable answers from bus
 * queries. With a disconnected connection, each call returns early.
 */
#include "platform/DBusNotificationServer.h"

#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusServiceWatcher>
#include <limits>

namespace {

// libdbus takes the largest timeout for none.
constexpr int noReplyTimeout = std::numeric_limits<int>::max();

// Every call goes to the same service, path and interface; only the method name varies.
QDBusMessage methodCall(const char* method)
{
    return QDBusMessage::createMethodCall(QLatin1String(DBusNotificationServer::service),
        QLatin1String(DBusNotificationServer::path), QLatin1String(DBusNotificationServer::interface),
        QLatin1String(method));
}

}

DBusNotificationServer::DBusNotificationServer(QDBusConnection connection, QObject* parent)
    : QObject(parent)
    , m_connection(std::move(connection))
{
    // When disconnected, no watcher is created and no signals are subscribed, so m_owner stays
    // empty and every incoming message is rejected.
    if (!m_connection.isConnected())
        return;
    m_watcher = std::make_unique<QDBusServiceWatcher>(
        QLatin1String(service), m_connection, QDBusServiceWatcher::WatchForOwnerChange);
    connect(m_watcher.get(), &QDBusServiceWatcher::serviceOwnerChanged, this,
        [this](const QString&, const QString&, const QString& newOwner) { setOwner(newOwner); });
    if (QDBusConnectionInterface* bus = m_connection.interface()) {
        // A synchronous query; if the reply is invalid, the owner stays empty until the watcher
        // reports a new one.
        const QDBusReply<QString> owner = bus->serviceOwner(QLatin1String(service));
        if (owner.isValid())
            m_owner = owner.value();
    }
    // Subscribing by the service name already narrows delivery to its owner; the slots check again.
    m_connection.connect(QLatin1String(service), QLatin1String(path), QLatin1String(interface),
        QStringLiteral("ActionInvoked"), this, SLOT(handleActionInvoked(uint, QString, QDBusMessage)));
    m_connection.connect(QLatin1String(service), QLatin1String(path), QLatin1String(interface),
        QStringLiteral("NotificationClosed"), this, SLOT(handleNotificationClosed(uint, uint, QDBusMessage)));
}

DBusNotificationServer::~DBusNotificationServer() = default;

// serverChanged fires only when there was an owner before: the first appearance of a server is not
// reported, but a server leaving (new owner empty) or being replaced is.
void DBusNotificationServer::setOwner(const QString& owner)
{
    if (owner == m_owner)
        return;
    const bool hadOwner = !m_owner.isEmpty();
    m_owner = owner;
    if (hadOwner && m_listener.serverChanged)
        m_listener.serverChanged();
}

bool DBusNotificationServer::isFromOwner(const QDBusMessage& message) const
{
    // While no owner is known, every signal is rejected.
    return !m_owner.isEmpty() && message.service() == m_owner;
}

void DBusNotificationServer::handleActionInvoked(uint id, const QString& actionKey, const QDBusMessage& message)
{
    if (isFromOwner(message) && m_listener.actionInvoked)
        m_listener.actionInvoked(id, actionKey);
}

// The close reason is passed over, so the listener sees only the id.
void DBusNotificationServer::handleNotificationClosed(uint id, uint, const QDBusMessage& message)
{
    if (isFromOwner(message) && m_listener.closed)
        m_listener.closed(id);
}

void DBusNotificationServer::notify(
    const NotificationRequest& request, std::function<void(std::optional<uint>)> completion)
{
    if (!m_connection.isConnected()) {
        if (completion)
            completion(std::nullopt);
        return;
    }
    QDBusMessage call = methodCall("Notify");
    // Arguments follow the Notify signature: replaces_id 0 asks for a new notification, and an
    // expire timeout of -1 leaves the timeout to the server.
    call << QLatin1String(applicationName) << uint(0) << QLatin1String(applicationIcon) << request.summary
         << request.body << request.actions << request.hints << int(-1);
    // The reply's id is the only way to match the user's answer and to take the notification down, and
    // a slow server still shows it: wait as long as the server lives (the bus fails the call if it goes)
    // rather than the bus's usual 25 seconds.
    auto* watcher = new QDBusPendingCallWatcher(m_connection.asyncCall(call, noReplyTimeout), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this,
        [completion = std::move(completion)](QDBusPendingCallWatcher* finished) {
            // The reply is read before the watcher is queued for deletion.
            const QDBusPendingReply<uint> reply = *finished;
            finished->deleteLater();
            if (completion)
                completion(reply.isValid() ? std::optional(reply.value()) : std::nullopt);
        });
}

void DBusNotificationServer::closeNotification(uint id)
{
    if (!m_connection.isConnected())
        return;
    QDBusMessage call = methodCall("CloseNotification");
    call << id;
    // Fire and forget: the reply, and any error, is not awaited.
    m_connection.asyncCall(call);
}

void DBusNotificationServer::checkAvailable(std::function<void(bool)> completion)
{
    // Available if the name is owned now or the bus can activate it. Both queries block, and
    // completion runs before this method returns.
    bool available = false;
    if (m_connection.isConnected()) {
        if (QDBusConnectionInterface* bus = m_connection.interface()) {
            const QDBusReply<bool> registered = bus->isServiceRegistered(QLatin1String(service));
            const QDBusReply<QStringList> activatable = bus->activatableServiceNames();
            available = (registered.isValid() && registered.value())
                || (activatable.isValid() && activatable.value().contains(QLatin1String(service)));
        }
    }
    if (completion)
        completion(available);
}
