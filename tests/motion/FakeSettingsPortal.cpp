/*
 * Implements the fake portal and the impostor. Each opens its own named connection to the given
 * bus and so gets its own unique bus name. The portal registers a virtual object at the portal
 * path, claims the portal service name, answers Read and ReadOne in handleMessage and records
 * every call. Both build SettingChanged with one helper, so their signals differ only by sender.
 */
#include "FakeSettingsPortal.h"

#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusVariant>

namespace {

const QString portalService = QStringLiteral("org.freedesktop.portal.Desktop");
const QString portalPath = QStringLiteral("/org/freedesktop/portal/desktop");
const QString settingsInterface = QStringLiteral("org.freedesktop.portal.Settings");

QString uniqueConnectionName(const char* prefix)
{
    // The counter gives every instance a distinct connection name, so each one opens a separate
    // connection rather than sharing one.
    static int counter = 0;
    return QStringLiteral("%1-%2").arg(QLatin1String(prefix)).arg(++counter);
}

QDBusMessage settingChangedSignal(const QString& settingNamespace, const QString& key, const QVariant& value)
{
    QDBusMessage signal = QDBusMessage::createSignal(portalPath, settingsInterface, QStringLiteral("SettingChanged"));
    // The value goes out wrapped in a D-Bus variant, as the arguments of SettingChanged require.
    signal << settingNamespace << key << QVariant::fromValue(QDBusVariant(value));
    return signal;
}

}

FakeSettingsPortal::FakeSettingsPortal(const QString& busAddress)
    : m_connectionName(uniqueConnectionName("fake-portal"))
    , m_connection(QDBusConnection::connectToBus(busAddress, m_connectionName))
{
    m_connection.registerVirtualObject(portalPath, this);
    // False when the connection failed or the name is already owned on the bus; tests assert on it
    // before relying on the fake.
    m_ownsService = m_connection.isConnected() && m_connection.registerService(portalService);
}

FakeSettingsPortal::~FakeSettingsPortal()
{
    m_connection.unregisterObject(portalPath);
    m_connection.unregisterService(portalService);
    // Unregistering the service releases the name, which is how a reader sees the portal go away.
    QDBusConnection::disconnectFromBus(m_connectionName);
}

void FakeSettingsPortal::emitSettingChanged(const QString& settingNamespace, const QString& key, const QVariant& value)
{
    m_connection.send(settingChangedSignal(settingNamespace, key, value));
}

QString FakeSettingsPortal::introspect(const QString&) const
{
    // The fake offers no introspection data; callers reach its methods by name.
    return {};
}

bool FakeSettingsPortal::handleMessage(const QDBusMessage& message, const QDBusConnection& connection)
{
    const QString member = message.member();
    // Every member is recorded before any check, so refused calls such as ReadOne on an old portal
    // appear in calls.
    calls << member;
    auto fail = [&](const QString& error) {
        connection.send(message.createErrorReply(error, QStringLiteral("refused by the fake")));
        return true;
    };
    // ReadOne counts only when offered; otherwise it is refused like any unknown method.
    const bool readOne = member == QLatin1String("ReadOne") && offersReadOne;
    if (message.interface() != settingsInterface || (!readOne && member != QLatin1String("Read")))
        return fail(QStringLiteral("org.freedesktop.DBus.Error.UnknownMethod"));

    const QVariantList args = message.arguments();
    // NotFound when no value is set or when the namespace or key is not the one the fake knows.
    if (!enableAnimations || args.value(0).toString() != QLatin1String("org.gnome.desktop.interface")
        || args.value(1).toString() != QLatin1String("enable-animations"))
        return fail(QStringLiteral("org.freedesktop.portal.Error.NotFound"));
    QVariant value = QVariant::fromValue(QDBusVariant(*enableAnimations));
    if (!readOne)
        value = QVariant::fromValue(QDBusVariant(value));
    connection.send(message.createReply(QVariantList { value }));
    // Returning true tells Qt the message was handled and answered.
    return true;
}

SettingsImpostor::SettingsImpostor(const QString& busAddress)
    : m_connectionName(uniqueConnectionName("impostor"))
    , m_connection(QDBusConnection::connectToBus(busAddress, m_connectionName))
{
}

SettingsImpostor::~SettingsImpostor()
{
    QDBusConnection::disconnectFromBus(m_connectionName);
}

void SettingsImpostor::emitSettingChanged(const QString& settingNamespace, const QString& key, const QVariant& value)
{
    m_connection.send(settingChangedSignal(settingNamespace, key, value));
    // A round trip to the bus itself: the signal has been routed once the answer is back.
    m_connection.interface()->isServiceRegistered(QStringLiteral("org.freedesktop.DBus"));
}
