#pragma once

#include "recovery/NotificationServer.h"

#include <QDBusConnection>
#include <QObject>
#include <memory>

class QDBusMessage;
class QDBusServiceWatcher;

// The desktop's notification server over org.freedesktop.Notifications. Signals are taken only from the
// connection that owns the service name at the time (followed as it changes hands), so another client
// on the bus cannot answer for the user.
class DBusNotificationServer final : public QObject, public NotificationServer {
    Q_OBJECT

public:
    static constexpr const char* service = "org.freedesktop.Notifications";
    static constexpr const char* path = "/org/freedesktop/Notifications";
    static constexpr const char* interface = "org.freedesktop.Notifications";
    static constexpr const char* applicationName = "Sorvane";
    static constexpr const char* applicationIcon = "com.sorvane.app";

    explicit DBusNotificationServer(
        QDBusConnection connection = QDBusConnection::sessionBus(), QObject* parent = nullptr);
    ~DBusNotificationServer() override;

    void setListener(Listener listener) override { m_listener = std::move(listener); }
    void notify(const NotificationRequest& request, std::function<void(std::optional<uint>)> completion) override;
    void closeNotification(uint id) override;
    void checkAvailable(std::function<void(bool)> completion) override;

    const QString& owner() const { return m_owner; }

private slots:
    void handleActionInvoked(uint id, const QString& actionKey, const QDBusMessage& message);
    void handleNotificationClosed(uint id, uint reason, const QDBusMessage& message);

private:
    bool isFromOwner(const QDBusMessage& message) const;
    void setOwner(const QString& owner);

    QDBusConnection m_connection;
    std::unique_ptr<QDBusServiceWatcher> m_watcher;
    QString m_owner;
    Listener m_listener;
};
