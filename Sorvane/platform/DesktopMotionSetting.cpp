#include "platform/DesktopMotionSetting.h"

#include "design/MotionPreference.h"
#include "model/Logging.h"

#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusServiceWatcher>
#include <QDBusVariant>

namespace {

const QString unknownMethodError = QStringLiteral("org.freedesktop.DBus.Error.UnknownMethod");

// Older portals answer Read with the value wrapped in a second variant; a few levels are plenty.
std::optional<bool> booleanIn(QVariant value)
{
    for (int depth = 0; depth < 4 && value.metaType() == QMetaType::fromType<QDBusVariant>(); ++depth)
        value = qvariant_cast<QDBusVariant>(value).variant();
    if (value.metaType() != QMetaType::fromType<bool>())
        return std::nullopt;
    return value.toBool();
}

}

DesktopMotionSetting::DesktopMotionSetting(QObject* parent)
    : DesktopMotionSetting(MotionPreference::shared(), QDBusConnection::sessionBus(), parent)
{
}

DesktopMotionSetting::DesktopMotionSetting(MotionPreference& preference, const QDBusConnection& bus, QObject* parent)
    : QObject(parent)
    , m_preference(&preference)
    , m_bus(bus)
{
}

DesktopMotionSetting::~DesktopMotionSetting() = default;

void DesktopMotionSetting::start()
{
    if (m_started)
        return;
    m_started = true;
    if (!m_bus.isConnected()) {
        qCDebug(lcSession) << "no session bus; Reduce Motion follows the environment only";
        emit readFinished();
        return;
    }
    // The change slot is matched by its signature, whose types must be known by name.
    qRegisterMetaType<QDBusVariant>();
    // Named by service, so only the current owner of the portal's name is heard. Subscribing before
    // the first read means no change can slip between the two.
    const bool subscribed = m_bus.connect(QString::fromLatin1(portalService), QString::fromLatin1(portalPath),
        QString::fromLatin1(settingsInterface), QStringLiteral("SettingChanged"), this,
        SLOT(settingChanged(QString, QString, QDBusVariant)));
    if (!subscribed)
        qCWarning(lcSession) << "cannot follow changes of the desktop animation setting";
    m_ownerWatcher = new QDBusServiceWatcher(
        QString::fromLatin1(portalService), m_bus, QDBusServiceWatcher::WatchForOwnerChange, this);
    connect(m_ownerWatcher, &QDBusServiceWatcher::serviceOwnerChanged, this, &DesktopMotionSetting::portalOwnerChanged);
    readSetting(ReadMethod::readOne);
}

void DesktopMotionSetting::settingChanged(
    const QString& settingNamespace, const QString& key, const QDBusVariant& value)
{
    if (settingNamespace != QLatin1String(DesktopMotionSetting::settingNamespace) || key != QLatin1String(settingKey))
        return;
    apply(value.variant());
}

void DesktopMotionSetting::portalOwnerChanged(const QString&, const QString&, const QString& newOwner)
{
    // A restarted portal may hold another value, and its changes since are not known to us.
    if (!newOwner.isEmpty())
        readSetting(ReadMethod::readOne);
}

void DesktopMotionSetting::readSetting(ReadMethod method)
{
    const quint64 generation = ++m_readGeneration;
    QDBusMessage call = QDBusMessage::createMethodCall(QString::fromLatin1(portalService),
        QString::fromLatin1(portalPath), QString::fromLatin1(settingsInterface),
        method == ReadMethod::readOne ? QStringLiteral("ReadOne") : QStringLiteral("Read"));
    call << QString::fromLatin1(settingNamespace) << QString::fromLatin1(settingKey);
    auto* watcher = new QDBusPendingCallWatcher(m_bus.asyncCall(call), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this,
        [this, method, generation](QDBusPendingCallWatcher* finished) {
            finished->deleteLater();
            handleReadReply(method, generation, finished->reply());
        });
}

void DesktopMotionSetting::handleReadReply(ReadMethod method, quint64 generation, const QDBusMessage& reply)
{
    if (generation != m_readGeneration)
        return;
    if (reply.type() == QDBusMessage::ErrorMessage) {
        // ReadOne came with version 2 of the interface; older portals only know Read.
        if (method == ReadMethod::readOne && reply.errorName() == unknownMethodError) {
            readSetting(ReadMethod::read);
            return;
        }
        qCDebug(lcSession) << "desktop animation setting not available:" << reply.errorName();
    } else if (!reply.arguments().isEmpty()) {
        apply(reply.arguments().constFirst());
    }
    emit readFinished();
}

void DesktopMotionSetting::apply(const QVariant& value)
{
    const std::optional<bool> enableAnimations = booleanIn(value);
    if (!enableAnimations) {
        qCDebug(lcSession) << "desktop animation setting is not a Boolean; ignored";
        return;
    }
    m_enableAnimations = enableAnimations;
    if (m_preference)
        m_preference->setSystemReduceMotion(!*enableAnimations);
}
