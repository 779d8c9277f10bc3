/*
 * Implements the session services used by the session notice tests, each on its own named
 * connection to a bus given by address. FakeLogind is a virtual object registered over the whole
 * /org/freedesktop/login1 subtree, so the session and user objects under it also reach
 * handleMessage. That method records each member called and answers Inhibit, the session lookups
 * and two property reads. Inhibit hands out the write end of a pipe and keeps the read end, so
 * that inhibitorReleased can tell when every copy is closed. The emit methods send signals from
 * the connection that owns the service name, while Impostor sends identical signals from a
 * connection that owns nothing, so receivers can be checked for filtering by sender.
 */
#include "FakeSessionServices.h"

#include <QDBusArgument>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusUnixFileDescriptor>
#include <QDBusVariant>
#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

namespace {

const QString logindService = QStringLiteral("org.freedesktop.login1");
const QString managerPath = QStringLiteral("/org/freedesktop/login1");
const QString userSelfPath = QStringLiteral("/org/freedesktop/login1/user/self");
const QString propertiesInterface = QStringLiteral("org.freedesktop.DBus.Properties");

// QDBusConnection::connectToBus returns the existing connection when the name is already in use,
// so each object needs a distinct name to get a connection, and a unique bus name, of its own.
QString uniqueConnectionName(const char* prefix)
{
    static int counter = 0;
    return QStringLiteral("%1-%2").arg(QLatin1String(prefix)).arg(++counter);
}

// Returns false when the bus is unreachable or the name is already owned by another connection.
// Tests assert on the result through ownsService.
bool ownName(QDBusConnection& connection, const QString& service)
{
    return connection.isConnected() && connection.registerService(service);
}

}

FakeLogind::FakeLogind(const QString& busAddress)
    : m_connectionName(uniqueConnectionName("fake-logind"))
    , m_connection(QDBusConnection::connectToBus(busAddress, m_connectionName))
{
    // SubPath makes the sessionPath and userSelfPath objects, which lie below managerPath, part of
    // this object too.
    m_connection.registerVirtualObject(managerPath, this, QDBusConnection::SubPath);
    m_ownsService = ownName(m_connection, logindService);
}

// Closing the kept read ends is all the pipe cleanup needed here, because each write end either
// went out in a reply or was already closed in handleMessage.
FakeLogind::~FakeLogind()
{
    m_connection.unregisterObject(managerPath, QDBusConnection::UnregisterTree);
    m_connection.unregisterService(logindService);
    QDBusConnection::disconnectFromBus(m_connectionName);
    for (int fd : inhibitorPipes)
        ::close(fd);
}

// Only an end of file counts as released. It can only be seen once the pipe polls as readable
// without waiting and a one-byte read returns zero. An index past the last Inhibit call gives
// false.
bool FakeLogind::inhibitorReleased(size_t n) const
{
    if (n >= inhibitorPipes.size())
        return false;
    pollfd polled { inhibitorPipes[n], POLLIN, 0 };
    if (::poll(&polled, 1, 0) <= 0)
        return false;
    char byte = 0;
    return ::read(inhibitorPipes[n], &byte, 1) == 0;
}

void FakeLogind::emitPrepareForSleep(bool starting)
{
    QDBusMessage signal = QDBusMessage::createSignal(
        managerPath, QStringLiteral("org.freedesktop.login1.Manager"), QStringLiteral("PrepareForSleep"));
    signal << starting;
    m_connection.send(signal);
}

void FakeLogind::emitLockedHintChanged(bool locked)
{
    // Sets the state first, so a Get that follows the signal answers the same value.
    lockedHint = locked;
    QDBusMessage signal = QDBusMessage::createSignal(
        QString::fromLatin1(sessionPath), propertiesInterface, QStringLiteral("PropertiesChanged"));
    signal << QStringLiteral("org.freedesktop.login1.Session")
           << QVariantMap { { QStringLiteral("LockedHint"), locked } } << QStringList();
    m_connection.send(signal);
}

// Sends an empty changed map and names LockedHint only as invalidated, so a listener has to read
// the hint again to learn it.
void FakeLogind::emitLockedHintInvalidated()
{
    QDBusMessage signal = QDBusMessage::createSignal(
        QString::fromLatin1(sessionPath), propertiesInterface, QStringLiteral("PropertiesChanged"));
    signal << QStringLiteral("org.freedesktop.login1.Session") << QVariantMap()
           << QStringList { QStringLiteral("LockedHint") };
    m_connection.send(signal);
}

QString FakeLogind::introspect(const QString&) const
{
    return {};
}

// Every call is appended to calls, including ones that are refused, and the tests use that for the
// order of lookups. Both reply helpers return true so the message counts as handled.
bool FakeLogind::handleMessage(const QDBusMessage& message, const QDBusConnection& connection)
{
    const QString member = message.member();
    const QVariantList args = message.arguments();
    calls << member;
    auto reply = [&](const QVariantList& values) {
        connection.send(message.createReply(values));
        return true;
    };
    auto fail = [&](const char* error) {
        connection.send(message.createErrorReply(QString::fromLatin1(error), QStringLiteral("refused by the fake")));
        return true;
    };

    if (message.path() == managerPath && member == QLatin1String("Inhibit")) {
        QStringList strings;
        for (const QVariant& arg : args)
            strings << arg.toString();
        inhibitArguments.push_back(strings);
        int fds[2];
        // O_CLOEXEC stops a child process from inheriting either end. An inherited copy would hold
        // the pipe open and delay the end of file that marks release.
        if (::pipe2(fds, O_CLOEXEC) != 0)
            return fail("org.freedesktop.DBus.Error.Failed");
        inhibitorPipes.push_back(fds[0]);
        QDBusUnixFileDescriptor descriptor(fds[1]); // holds a copy
        ::close(fds[1]);
        return reply({ QVariant::fromValue(descriptor) });
    }
    if (message.path() == managerPath && member == QLatin1String("GetSession")) {
        // A missing argument reads as an empty string, which only matches an empty sessionId.
        if (args.value(0).toString() != sessionId)
            return fail("org.freedesktop.login1.NoSuchSession");
        return reply({ QVariant::fromValue(QDBusObjectPath(QString::fromLatin1(sessionPath))) });
    }
    if (message.path() == managerPath && member == QLatin1String("GetSessionByPID")) {
        // Only this process's own PID is answered, and answerSessionByPid lets a test refuse even
        // that, so the client has to fall back to the user's Display.
        if (!answerSessionByPid || args.value(0).toUInt() != uint(::getpid()))
            return fail("org.freedesktop.login1.NoSessionForPID");
        return reply({ QVariant::fromValue(QDBusObjectPath(QString::fromLatin1(sessionPath))) });
    }
    // Properties.Get carries the interface and then the property name, so argument 1 is matched.
    // The value is wrapped in QDBusVariant because Get returns a variant.
    if (message.path() == QLatin1String(sessionPath) && member == QLatin1String("Get")
        && args.value(1).toString() == QLatin1String("LockedHint")) {
        return reply({ QVariant::fromValue(QDBusVariant(lockedHint)) });
    }
    if (message.path() == userSelfPath && member == QLatin1String("Get")
        && args.value(1).toString() == QLatin1String("Display")) {
        // Display is a structure of session ID and object path, built by hand as one struct
        // argument.
        QDBusArgument display;
        display.beginStructure();
        display << sessionId << QDBusObjectPath(QString::fromLatin1(sessionPath));
        display.endStructure();
        return reply({ QVariant::fromValue(QDBusVariant(QVariant::fromValue(display))) });
    }
    return fail("org.freedesktop.DBus.Error.UnknownMethod");
}

// Owns its service name but exports no object, so it only emits ActiveChanged and answers no
// calls.
FakeScreenSaver::FakeScreenSaver(
    const QString& busAddress, const QString& service, const QString& path, const QString& interface)
    : m_connectionName(uniqueConnectionName("fake-screensaver"))
    , m_connection(QDBusConnection::connectToBus(busAddress, m_connectionName))
    , m_service(service)
    , m_path(path)
    , m_interface(interface)
{
    m_ownsService = ownName(m_connection, service);
}

FakeScreenSaver::~FakeScreenSaver()
{
    m_connection.unregisterService(m_service);
    QDBusConnection::disconnectFromBus(m_connectionName);
}

void FakeScreenSaver::emitActiveChanged(bool active)
{
    QDBusMessage signal = QDBusMessage::createSignal(m_path, m_interface, QStringLiteral("ActiveChanged"));
    signal << active;
    m_connection.send(signal);
}

// Connects without taking any name, so its signals come from a sender that owns none of the
// services.
Impostor::Impostor(const QString& busAddress)
    : m_connectionName(uniqueConnectionName("impostor"))
    , m_connection(QDBusConnection::connectToBus(busAddress, m_connectionName))
{
}

Impostor::~Impostor()
{
    QDBusConnection::disconnectFromBus(m_connectionName);
}

void Impostor::emitSignal(
    const QString& path, const QString& interface, const QString& name, const QVariantList& arguments)
{
    QDBusMessage signal = QDBusMessage::createSignal(path, interface, name);
    signal.setArguments(arguments);
    m_connection.send(signal);
    // A round trip to the bus itself: the signal has been routed once the answer is back.
    m_connection.interface()->isServiceRegistered(QStringLiteral("org.freedesktop.DBus"));
}
