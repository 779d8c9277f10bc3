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
// open a sorvane: link, or show the settings window) to it and ends. Requests from the bus are only
// signalled, never acted on here.
class SingleInstance final : public QObject {
    Q_OBJECT
public:
    static constexpr const char* serviceName = "com.sorvane.app";
    static constexpr const char* objectPath = "/com/sorvane/app";
    static constexpr const char* interfaceName = "org.freedesktop.Application";
    // How long a later launch waits for the running one to answer.
    static constexpr int handOverTimeoutMs = 5000;
    // The command-line switch and the application action (the desktop entry's "Settings" action)
    // that show the settings window.
    static constexpr const char* settingsArgument = "--settings";
    static constexpr const char* settingsAction = "settings";

    // What a launch asks of the running Sorvane; nothing asked means activate.
    struct Request {
        QList<QUrl> links;
        bool settings { false };
    };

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

    // Claims the name, or hands the request to the process that owns it.
    Outcome claimOrHandOver(const Request& request);

    // The request of the command-line arguments: the settings switch, and the links (arguments that
    // parse as a URL with a scheme).
    static Request requestFromArguments(const QStringList& arguments);
    static QList<QUrl> linksFromArguments(const QStringList& arguments);

signals:
    void activateRequested();
    void openRequested(const QList<QUrl>& links);
    void settingsRequested();

private:
    friend class ApplicationAdaptor;
    QString handOver(const Request& request);
    QString call(const QString& method, const QVariantList& arguments);

    QDBusConnection m_bus;
    ApplicationAdaptor* m_adaptor { nullptr };
    bool m_registered { false };
};
