/*
 * Makes one process per session own Sorvane's well-known bus name. claimOrHandOver first exports
 * the adaptor at the object path and then tries to take the name without queueing. If that
 * succeeds, this process is primary. If another process holds the name, the object is withdrawn,
 * and the launch's request is forwarded to that process as blocking calls. The outcome also
 * reports when no bus is usable.
 */
#include "entry/SingleInstance.h"

#include "entry/ApplicationAdaptor.h"

#include <QDBusConnectionInterface>
#include <QDBusMessage>

SingleInstance::SingleInstance(QDBusConnection bus, QObject* parent)
    : QObject(parent)
    , m_bus(std::move(bus))
{
}

SingleInstance::~SingleInstance()
{
    // Only a primary process owns the name and object; a handed-over launch has already
    // unregistered its object.
    if (m_registered) {
        m_bus.unregisterObject(QString::fromLatin1(objectPath));
        m_bus.unregisterService(QString::fromLatin1(serviceName));
    }
}

SingleInstance::Outcome SingleInstance::claimOrHandOver(const Request& request)
{
    // Without a connection or its bus interface nothing can be claimed, and the bus's last error
    // becomes the message.
    if (!m_bus.isConnected() || !m_bus.interface())
        return { Role::noBus, m_bus.lastError().message() };

    // The object is in place before the name is taken, so a launch racing this one can always talk to
    // whichever process wins the name.
    if (!m_adaptor)
        m_adaptor = new ApplicationAdaptor(*this);
    const QString path = QString::fromLatin1(objectPath);
    // The objectRegisteredAt check lets a second claim on the same instance proceed instead of
    // failing on an already exported path.
    if (!m_bus.objectRegisteredAt(path) && !m_bus.registerObject(path, this, QDBusConnection::ExportAdaptors))
        return { Role::noBus, QStringLiteral("could not export %1").arg(path) };

    // DontQueueService fails at once when the name is held, instead of waiting in line for it.
    const auto reply = m_bus.interface()->registerService(QString::fromLatin1(serviceName),
        QDBusConnectionInterface::DontQueueService, QDBusConnectionInterface::DontAllowReplacement);
    if (reply.isValid() && reply.value() == QDBusConnectionInterface::ServiceRegistered) {
        m_registered = true;
        return { Role::primary, {} };
    }
    // Withdraws this process's object so that only the name owner answers.
    m_bus.unregisterObject(path);
    return { Role::handedOver, handOver(request) };
}

QString SingleInstance::handOver(const Request& request)
{
    // --settings goes first. With no links, that call's result ends the hand-over; with links,
    // Open follows. A failing ActivateAction stops before Open.
    if (request.settings) {
        if (QString error = call(QStringLiteral("ActivateAction"),
                { QString::fromLatin1(settingsAction), QVariantList(), QVariantMap() });
            !error.isEmpty() || request.links.isEmpty())
            return error;
    }
    // Neither settings nor links: just bring the running instance forward.
    if (request.links.isEmpty())
        return call(QStringLiteral("Activate"), { QVariantMap() });
    QStringList uris;
    for (const QUrl& link : request.links)
        uris.append(link.toString(QUrl::FullyEncoded));
    return call(QStringLiteral("Open"), { uris, QVariantMap() });
}

QString SingleInstance::call(const QString& method, const QVariantList& arguments)
{
    QDBusMessage message = QDBusMessage::createMethodCall(
        QString::fromLatin1(serviceName), QString::fromLatin1(objectPath), QString::fromLatin1(interfaceName), method);
    message.setArguments(arguments);
    // Blocks for at most handOverTimeoutMs; a timeout comes back as an error reply.
    const QDBusMessage reply = m_bus.call(message, QDBus::Block, handOverTimeoutMs);
    if (reply.type() == QDBusMessage::ErrorMessage)
        return reply.errorMessage().isEmpty() ? reply.errorName() : reply.errorMessage();
    return {};
}

SingleInstance::Request SingleInstance::requestFromArguments(const QStringList& arguments)
{
    // The settings flag needs an exact match of the whole argument.
    return { linksFromArguments(arguments), arguments.contains(QLatin1String(settingsArgument)) };
}

QList<QUrl> SingleInstance::linksFromArguments(const QStringList& arguments)
{
    QList<QUrl> links;
    for (const QString& argument : arguments) {
        const QUrl url(argument, QUrl::StrictMode);
        // A scheme is required, so bare words and plain file paths are not taken as links; the
        // receiving side still caps each call at sixteen.
        if (url.isValid() && !url.scheme().isEmpty())
            links.append(url);
    }
    return links;
}
