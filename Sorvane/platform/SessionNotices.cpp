/*
 * Turns D-Bus notices from logind and the screen savers into sleep, wake, lock and unlock calls on
 * the observer. Construction subscribes at once. On the system bus it also requests the delay
 * inhibitor and looks up the session: first by XDG_SESSION_ID, then by process id, then through
 * the user's Display session, before following that session's LockedHint. Every reply arrives
 * through callAsync, so the handlers run on this object's event loop and not after it is
 * destroyed. setLocked merges the lock state of all three sources, and m_sleeping ties the
 * inhibitor requests to the sleep cycle.
 */
#include "platform/SessionNotices.h"

#include "model/Logging.h"
#include "sensing/SensingBackend.h"

#include <QDBusArgument>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusPendingCallWatcher>
#include <QDBusVariant>
#include <unistd.h>

namespace {

// Used for the property Get calls and for the PropertiesChanged signal of the session object.
const QString propertiesInterface = QStringLiteral("org.freedesktop.DBus.Properties");
const QString lockedHint = QStringLiteral("LockedHint");

// Runs onReply with the reply (or error) of an asynchronous call, unless the context is gone.
template<typename OnReply>
void callAsync(const QDBusConnection& bus, const QDBusMessage& message, QObject* context, OnReply onReply)
{
    // The watcher is a child of context, so it goes away with it; making context the receiver also
    // keeps onReply from running once context is destroyed.
    auto* watcher = new QDBusPendingCallWatcher(bus.asyncCall(message), context);
    QObject::connect(watcher, &QDBusPendingCallWatcher::finished, context,
        [onReply = std::move(onReply)](QDBusPendingCallWatcher* finished) {
            // deleteLater rather than delete, because the watcher is still emitting finished here.
            finished->deleteLater();
            // reply() holds either the return message or an error message; the handlers tell them
            // apart, mostly through firstArgument.
            onReply(finished->reply());
        });
}

QDBusMessage logindCall(const QString& path, const QString& interface, const QString& method)
{
    // Every call goes to the logind service name; only the path, interface and method vary.
    return QDBusMessage::createMethodCall(QString::fromLatin1(SessionNotices::logindService), path, interface, method);
}

std::optional<QVariant> firstArgument(const QDBusMessage& reply)
{
    // An error reply and a reply without arguments both give nullopt, so callers treat them alike.
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty())
        return std::nullopt;
    return reply.arguments().constFirst();
}

}

SessionNotices::SessionNotices(QObject* parent)
    : SessionNotices(QDBusConnection::systemBus(), QDBusConnection::sessionBus(), parent)
{
}

SessionNotices::SessionNotices(const QDBusConnection& systemBus, const QDBusConnection& sessionBus, QObject* parent)
    : QObject(parent)
    , m_systemBus(systemBus)
    , m_sessionBus(sessionBus)
{
    // Because subscribing happens in the constructor, notices can arrive as soon as the event loop
    // runs, before an observer is set; those only update the state.
    subscribe();
}

SessionNotices::~SessionNotices() = default;

void SessionNotices::subscribe()
{
    // Without a system bus no inhibitor is taken and no session is looked up, so isLocked follows
    // the screen savers alone.
    if (m_systemBus.isConnected()) {
        const QString service = QString::fromLatin1(logindService);
        m_systemBus.connect(service, QString::fromLatin1(logindPath), QString::fromLatin1(logindManager),
            QStringLiteral("PrepareForSleep"), this, SLOT(prepareForSleep(bool)));
        takeSleepInhibitor();
        findSession();
    }
    if (m_sessionBus.isConnected()) {
        m_sessionBus.connect(QStringLiteral("org.freedesktop.ScreenSaver"),
            QStringLiteral("/org/freedesktop/ScreenSaver"), QStringLiteral("org.freedesktop.ScreenSaver"),
            QStringLiteral("ActiveChanged"), this, SLOT(freedesktopScreenSaverActiveChanged(bool)));
        m_sessionBus.connect(QStringLiteral("org.gnome.ScreenSaver"), QStringLiteral("/org/gnome/ScreenSaver"),
            QStringLiteral("org.gnome.ScreenSaver"), QStringLiteral("ActiveChanged"), this,
            SLOT(gnomeScreenSaverActiveChanged(bool)));
    }
}

void SessionNotices::prepareForSleep(bool starting)
{
    // starting is true before sleep and false after wake, as PrepareForSleep sends it.
    if (starting) {
        m_sleeping = true;
        if (m_observer)
            m_observer->systemWillSleep();
        // The observer queues its evaluation of the pre-sleep state; the inhibitor is released after
        // that task has run, so the machine sleeps only once the rest has begun.
        QMetaObject::invokeMethod(this, &SessionNotices::releaseSleepInhibitor, Qt::QueuedConnection);
    } else {
        m_sleeping = false;
        if (m_observer)
            m_observer->systemDidWake();
        // The previous inhibitor was released before this sleep, so a new one is needed for the
        // next sleep.
        takeSleepInhibitor();
    }
}

void SessionNotices::takeSleepInhibitor()
{
    // At most one request is in flight and one lock is held; the flag covers the time between the
    // call and its reply.
    if (m_inhibitorRequested || m_sleepInhibitor.isValid() || !m_systemBus.isConnected())
        return;
    m_inhibitorRequested = true;
    QDBusMessage call
        = logindCall(QString::fromLatin1(logindPath), QString::fromLatin1(logindManager), QStringLiteral("Inhibit"));
    // Inhibit takes what to inhibit, who asks, why, and the mode; delay postpones sleep instead of
    // blocking it.
    call << QStringLiteral("sleep") << QStringLiteral("Sorvane")
         << QStringLiteral("Records the start of a rest before the system sleeps") << QStringLiteral("delay");
    callAsync(m_systemBus, call, this, [this](const QDBusMessage& reply) {
        // Cleared first so that a failed request can be retried on the next wake.
        m_inhibitorRequested = false;
        std::optional<QVariant> fd = firstArgument(reply);
        if (!fd || !fd->canConvert<QDBusUnixFileDescriptor>()) {
            qCDebug(lcSession) << "No sleep inhibitor:" << reply.errorMessage();
            return;
        }
        // Sleep may have begun while the request was under way; holding the lock then would only
        // delay it.
        if (m_sleeping)
            return;
        // While m_sleepInhibitor holds the returned descriptor, logind waits before sleeping.
        m_sleepInhibitor = fd->value<QDBusUnixFileDescriptor>();
        emit sleepInhibitorChanged();
    });
}

void SessionNotices::releaseSleepInhibitor()
{
    // With nothing held there is nothing to signal, so a second release, or one after a failed
    // Inhibit, does nothing.
    if (!m_sleepInhibitor.isValid())
        return;
    // Closing our copy of the descriptor is what releases the lock.
    m_sleepInhibitor = QDBusUnixFileDescriptor();
    emit sleepInhibitorChanged();
}

void SessionNotices::findSession()
{
    // When XDG_SESSION_ID is empty, the session is asked for by this process's id instead.
    const QString sessionId = qEnvironmentVariable("XDG_SESSION_ID");
    QDBusMessage call;
    if (!sessionId.isEmpty()) {
        call = logindCall(
            QString::fromLatin1(logindPath), QString::fromLatin1(logindManager), QStringLiteral("GetSession"));
        call << sessionId;
    } else {
        call = logindCall(
            QString::fromLatin1(logindPath), QString::fromLatin1(logindManager), QStringLiteral("GetSessionByPID"));
        call << uint(::getpid());
    }
    // If either lookup fails or returns something other than an object path, the user's display
    // session is tried.
    callAsync(m_systemBus, call, this, [this](const QDBusMessage& reply) {
        std::optional<QVariant> path = firstArgument(reply);
        if (path && path->canConvert<QDBusObjectPath>())
            watchSession(path->value<QDBusObjectPath>().path());
        else
            findSessionOfUser();
    });
}

// A process started outside the session's scope (by the user's service manager) belongs to no
// session; the user's graphical session is then the one to follow.
void SessionNotices::findSessionOfUser()
{
    QDBusMessage call
        = logindCall(QStringLiteral("/org/freedesktop/login1/user/self"), propertiesInterface, QStringLiteral("Get"));
    call << QStringLiteral("org.freedesktop.login1.User") << QStringLiteral("Display");
    callAsync(m_systemBus, call, this, [this](const QDBusMessage& reply) {
        std::optional<QVariant> value = firstArgument(reply);
        if (!value)
            return;
        // Get returns the property wrapped in a variant, and Display is a structure of session id
        // and object path.
        const QDBusArgument argument = value->value<QDBusVariant>().variant().value<QDBusArgument>();
        // Any other shape leaves the session unknown: sessionFound is never emitted and only the
        // screen savers report locks.
        if (argument.currentType() != QDBusArgument::StructureType)
            return;
        QString id;
        QDBusObjectPath path;
        argument.beginStructure();
        argument >> id >> path;
        argument.endStructure();
        // An empty id or the root path means the user has no display session, and nothing is
        // watched.
        if (!id.isEmpty() && path.path() != QLatin1String("/"))
            watchSession(path.path());
    });
}

void SessionNotices::watchSession(const QString& path)
{
    // Set before readLockedHint, which builds its call from it.
    m_sessionPath = path;
    m_systemBus.connect(QString::fromLatin1(logindService), path, propertiesInterface,
        QStringLiteral("PropertiesChanged"), this, SLOT(sessionPropertiesChanged(QString, QVariantMap, QStringList)));
    // The state at start is the baseline; only later changes are notices.
    readLockedHint(false);
    // Emitted at once, before the LockedHint reply comes back, so isLocked may not yet reflect the
    // session.
    emit sessionFound();
}

void SessionNotices::readLockedHint(bool notify)
{
    QDBusMessage call = logindCall(m_sessionPath, propertiesInterface, QStringLiteral("Get"));
    // Property Get takes the interface name first, then the property name.
    call << QString::fromLatin1(logindSession) << lockedHint;
    callAsync(m_systemBus, call, this, [this, notify](const QDBusMessage& reply) {
        std::optional<QVariant> value = firstArgument(reply);
        // A failed read leaves the previous logind state in place.
        if (value)
            setLocked(logindLockedHint, value->value<QDBusVariant>().variant().toBool(), notify);
    });
}

void SessionNotices::sessionPropertiesChanged(
    const QString& interface, const QVariantMap& changed, const QStringList& invalidated)
{
    // PropertiesChanged covers every interface on the session object; only the Session interface
    // holds LockedHint.
    if (interface != QLatin1String(logindSession))
        return;
    // A changed value comes with the signal. An invalidated one comes without a value, so it is
    // read again, this time as a notice.
    if (auto it = changed.constFind(lockedHint); it != changed.constEnd())
        setLocked(logindLockedHint, it->toBool());
    else if (invalidated.contains(lockedHint))
        readLockedHint(true);
}

void SessionNotices::freedesktopScreenSaverActiveChanged(bool active)
{
    setLocked(freedesktopScreenSaver, active);
}

void SessionNotices::gnomeScreenSaverActiveChanged(bool active)
{
    setLocked(gnomeScreenSaver, active);
}

// Several services may report the same lock; the session counts as locked while any of them says so,
// and only a change of that overall state is a notice.
void SessionNotices::setLocked(LockSource source, bool locked, bool notify)
{
    // Example: logind reports locked, then the GNOME screen saver reports active; the first call
    // turns m_locked true and notifies, the second leaves it true and stays silent.
    m_lockSources[source] = locked;
    bool nowLocked = false;
    for (bool sourceLocked : m_lockSources)
        nowLocked = nowLocked || sourceLocked;
    if (nowLocked == m_locked)
        return;
    m_locked = nowLocked;
    // With notify false m_locked still changes, so the baseline read sets the state without
    // calling screenLocked, and only a later change from it is reported.
    if (!notify || !m_observer)
        return;
    if (m_locked)
        m_observer->screenLocked();
    else
        m_observer->screenUnlocked();
}
