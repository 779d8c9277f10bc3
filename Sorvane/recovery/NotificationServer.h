#pragma once

#include <QString>
#include <QStringList>
#include <QVariantMap>
#include <functional>
#include <optional>

// One desktop notification as the notification server takes it.
struct NotificationRequest {
    QString summary;
    QString body;
    // Pairs of action key and label, the key "default" standing for a click on the notification itself.
    QStringList actions;
    QVariantMap hints;
};

// The desktop's notification server (org.freedesktop.Notifications on the session bus in the platform
// layer). It reports only answers that come from the server that currently owns the service.
class NotificationServer {
public:
    struct Listener {
        // The user chose an action (its key) on a notification, by the server's id.
        std::function<void(uint id, const QString& actionKey)> actionInvoked;
        // The notification went away (expired, dismissed or closed by us).
        std::function<void(uint id)> closed;
        // Another server took over: ids handed out before mean nothing now.
        std::function<void()> serverChanged;
    };

    virtual ~NotificationServer() = default;

    virtual void setListener(Listener listener) = 0;
    // Posts the notification; `completion` gets the server's id, or none when it was not posted.
    virtual void notify(const NotificationRequest& request, std::function<void(std::optional<uint>)> completion) = 0;
    virtual void closeNotification(uint id) = 0;
    // Whether a server runs or can be started on demand.
    virtual void checkAvailable(std::function<void(bool)> completion) = 0;
};
