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
    if (m_registered) {
        m_bus.unregisterObject(QString::fromLatin1(objectPath));
        m_bus.unregisterService(QString::fromLatin1(serviceName));
    }
}

SingleInstance::Outcome SingleInstance::claimOrHandOver(const QList<QUrl>& links)
{
    if (!m_bus.isConnected() || !m_bus.interface())
        return { Role::noBus, m_bus.lastError().message() };

    // The object is in place before the name is taken, so a launch racing this one can always talk to
    // whichever process wins the name.
    if (!m_adaptor)
        m_adaptor = new ApplicationAdaptor(*this);
    const QString path = QString::fromLatin1(objectPath);
    if (!m_bus.objectRegisteredAt(path) && !m_bus.registerObject(path, this, QDBusConnection::ExportAdaptors))
        return { Role::noBus, QStringLiteral("could not export %1").arg(path) };

    const auto reply = m_bus.interface()->registerService(QString::fromLatin1(serviceName),
        QDBusConnectionInterface::DontQueueService, QDBusConnectionInterface::DontAllowReplacement);
    if (reply.isValid() && reply.value() == QDBusConnectionInterface::ServiceRegistered) {
        m_registered = true;
        return { Role::primary, {} };
    }
    m_bus.unregisterObject(path);
    return { Role::handedOver, handOver(links) };
}

QString SingleInstance::handOver(const QList<QUrl>& links)
{
    QDBusMessage call;
    const QString service = QString::fromLatin1(serviceName);
    const QString path = QString::fromLatin1(objectPath);
    const QString interface = QString::fromLatin1(interfaceName);
    if (links.isEmpty()) {
        call = QDBusMessage::createMethodCall(service, path, interface, QStringLiteral("Activate"));
        call << QVariantMap();
    } else {
        QStringList uris;
        for (const QUrl& link : links)
            uris.append(link.toString(QUrl::FullyEncoded));
        call = QDBusMessage::createMethodCall(service, path, interface, QStringLiteral("Open"));
        call << uris << QVariantMap();
    }
    const QDBusMessage reply = m_bus.call(call, QDBus::Block, handOverTimeoutMs);
    if (reply.type() == QDBusMessage::ErrorMessage)
        return reply.errorMessage().isEmpty() ? reply.errorName() : reply.errorMessage();
    return {};
}

QList<QUrl> SingleInstance::linksFromArguments(const QStringList& arguments)
{
    QList<QUrl> links;
    for (const QString& argument : arguments) {
        const QUrl url(argument, QUrl::StrictMode);
        if (url.isValid() && !url.scheme().isEmpty())
            links.append(url);
    }
    return links;
}
