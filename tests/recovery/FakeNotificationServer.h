#pragma once

#include <QDBusConnection>
#include <QDBusContext>
#include <QObject>
#include <QStringList>
#include <QVariantMap>
#include <chrono>
#include <vector>

// A notification server on a private bus: owns org.freedesktop.Notifications on a connection of its
// own, records every Notify and CloseNotification and sends the signals a real server sends.
class FakeNotificationServer final : public QObject, protected QDBusContext {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.Notifications")

public:
    struct Notification {
        QString appName;
        uint replacesId;
        QString appIcon;
        QString summary;
        QString body;
        QStringList actions;
        QVariantMap hints;
        int timeout;
    };

    explicit FakeNotificationServer(const QString& busAddress);
    ~FakeNotificationServer() override;

    bool ownsService() const { return m_ownsService; }
    QString uniqueName() const { return m_connection.baseService(); }

    void emitActionInvoked(uint id, const QString& actionKey);
    void emitClosed(uint id);

    std::vector<Notification> notifications; // the n-th got id n + 1
    // Every CloseNotification, in order; the server keeps a notification until it is told to close it.
    std::vector<uint> closed;
    // The ids still on screen.
    std::vector<uint> shown() const;
    // How long Notify takes to answer; the notification counts as shown at once all the same.
    std::chrono::milliseconds replyDelay { 0 };

public slots:
    Q_SCRIPTABLE uint Notify(const QString& appName, uint replacesId, const QString& appIcon, const QString& summary,
        const QString& body, const QStringList& actions, const QVariantMap& hints, int timeout);
    Q_SCRIPTABLE void CloseNotification(uint id);
    Q_SCRIPTABLE QStringList GetCapabilities();

private:
    QString m_connectionName;
    QDBusConnection m_connection;
    bool m_ownsService { false };
};

// A client that owns nothing and sends signals that look like the server's.
class NotificationImpostor {
public:
    explicit NotificationImpostor(const QString& busAddress);
    ~NotificationImpostor();

    // Sends ActionInvoked and waits until the bus has routed it.
    void emitActionInvoked(uint id, const QString& actionKey);

private:
    QString m_connectionName;
    QDBusConnection m_connection;
};
