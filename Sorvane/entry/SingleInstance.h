#pragma once

#include <QDBusConnection>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <memory>

class ApplicationAdaptor;

// One Sorvane per session. The first process owns the name com.sorvane.app on the session bus and
// answers org.freedesktop.Application at /com/sorvane/app; a later launch hands its request (activate,
// or open a sorvane: link) to it and ends. Requests from the bus are only signalled, never acted on
// here.
class SingleInstance final : public QObject {
    Q_OBJECT
public:
    static constexpr const char* serviceName = "com.sorvane.app";
    static constexpr const char* objectPath = "/com/sorvane/app";
    static constexpr const char* interfaceName = "org.freedesktop.Application";
    // How long a later launch waits for the running one to answer.
    static constexpr int handOverTimeoutMs = 5000;

    enum class Role {
        primary, // this process owns the name
        handedOver, // another process owns it and took the request
        noBus, // no session bus: the store lock is what keeps a second process out
    };
    struct Outcome {
        Role role { Role::noBus };
        // Why the hand-over or the claim failed; empty when it did not.
        QString error;
    };

    explicit SingleInstance(QDBusConnection bus, QObject* parent = nullptr);
    ~SingleInstance() override;

    // Claims the name, or hands `links` (or, with none, an activation) to the process that owns it.
    Outcome claimOrHandOver(const QList<QUrl>& links);

    // The links among the command-line arguments: arguments that parse as a URL with a scheme.
    static QList<QUrl> linksFromArguments(const QStringList& arguments);

signals:
    void activateRequested();
    void openRequested(const QList<QUrl>& links);

private:
    friend class ApplicationAdaptor;
    QString handOver(const QList<QUrl>& links);

    QDBusConnection m_bus;
    ApplicationAdaptor* m_adaptor { nullptr };
    bool m_registered { false };
};
