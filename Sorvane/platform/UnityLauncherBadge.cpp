/*
 * Publishes the badge count as a launcher-entry Update signal on the session bus, tagged with the
 * application's desktop-file URI.
 */
#include "platform/UnityLauncherBadge.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QVariantMap>

void UnityLauncherBadge::setBadgeLabel(const QString& label)
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected())
        return;
    bool numeric = false;
    const qlonglong count = label.toLongLong(&numeric);
    QVariantMap properties;
    properties.insert(QStringLiteral("count"), numeric ? count : 0);
    // Example: "3" sends count 3 and shows it; "" or "new" sends count 0 and hides it.
    properties.insert(QStringLiteral("count-visible"), numeric && !label.isEmpty());
    QDBusMessage signal = QDBusMessage::createSignal(QStringLiteral("/com/sorvane/app/LauncherEntry"),
        QStringLiteral("com.canonical.Unity.LauncherEntry"), QStringLiteral("Update"));
    signal << QString::fromLatin1(applicationUri) << properties;
    // A signal expects no reply, so the call does not wait for any listener.
    bus.send(signal);
}
