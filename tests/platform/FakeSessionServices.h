#pragma once

#include <QDBusConnection>
#include <QDBusVirtualObject>
#include <QString>
#include <QStringList>
#include <memory>
#include <vector>

// A stand-in for logind on a private bus: the manager (Inhibit, GetSession, GetSessionByPID), one
// session with its LockedHint, and the user's "self" object naming that session as its display. It
// runs on a connection of its own, so it has its own unique name, and owns org.freedesktop.login1.
class FakeLogind final : public QDBusVirtualObject {
public:
    static constexpr const char* sessionPath = "/org/freedesktop/login1/session/_31";

    // Connects to the bus at the address and takes the service name.
    explicit FakeLogind(const QString& busAddress);
    ~FakeLogind() override;

    bool ownsService() const { return m_ownsService; }
    QDBusConnection& connection() { return m_connection; }

    // What the lookups answer.
    QString sessionId { QStringLiteral("1") };
    bool answerSessionByPid { true };
    bool lockedHint { false };

    // What was asked.
    QStringList calls;
    std::vector<QStringList> inhibitArguments;

    // Read ends of the pipes whose write ends went out as inhibitor descriptors, in order.
    std::vector<int> inhibitorPipes;
    // Whether every copy of the n-th inhibitor descriptor has been closed.
    bool inhibitorReleased(size_t n) const;

    void emitPrepareForSleep(bool starting);
    void emitLockedHintChanged(bool locked);
    void emitLockedHintInvalidated();

    QString introspect(const QString& path) const override;
    bool handleMessage(const QDBusMessage& message, const QDBusConnection& connection) override;

private:
    QString m_connectionName;
    QDBusConnection m_connection;
    bool m_ownsService { false };
};

// A screen saver service (freedesktop or GNOME) that only announces ActiveChanged.
class FakeScreenSaver {
public:
    FakeScreenSaver(const QString& busAddress, const QString& service, const QString& path, const QString& interface);
    ~FakeScreenSaver();

    bool ownsService() const { return m_ownsService; }
    void emitActiveChanged(bool active);

private:
    QString m_connectionName;
    QDBusConnection m_connection;
    QString m_service;
    QString m_path;
    QString m_interface;
    bool m_ownsService { false };
};

// A client that owns nothing and sends signals that look like the services' own.
class Impostor {
public:
    explicit Impostor(const QString& busAddress);
    ~Impostor();

    // Sends a signal and waits until the bus has routed it, so that anything sent afterwards by anyone
    // arrives after it.
    void emitSignal(const QString& path, const QString& interface, const QString& name, const QVariantList& arguments);

private:
    QString m_connectionName;
    QDBusConnection m_connection;
};
