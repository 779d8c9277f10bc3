#pragma once

#include "services/LaunchAtLoginControlling.h"

#include <QObject>
#include <QString>
#include <deque>

class LoginItemService;
class UserDefaults;

// Starts the application with the desktop session or stops doing so. Requests are applied one after
// another on later turns of the event loop, in the order they were made; none is dropped, so quick
// toggles all reach the system.
class LaunchAtLoginService final : public QObject, public LaunchAtLoginControlling {
    Q_OBJECT

public:
    static constexpr const char* standardDefaultsKey = "launchAtLoginEnabled";

    LaunchAtLoginService(LoginItemService& loginItem, UserDefaults& defaults, QString defaultsKey = standardDefaultsKey,
        QObject* parent = nullptr);
    ~LaunchAtLoginService() override;

    bool isEnabled() const override;
    // Remembers `enabled` under the defaults key at once; `completion` runs once the change was applied.
    void setEnabled(bool enabled, std::function<void(bool)> completion) override;
    // Applies one change now. After a failure the defaults key holds the system's real state.
    bool apply(bool enabled);

    bool hasPendingRequests() const { return !m_pending.empty(); }
    const QString& defaultsKey() const { return m_defaultsKey; }

private:
    struct Request {
        bool enabled;
        std::function<void(bool)> completion;
    };

    void scheduleNext();
    void applyNext();

    LoginItemService& m_loginItem;
    UserDefaults& m_defaults;
    QString m_defaultsKey;
    std::deque<Request> m_pending;
    bool m_isScheduled { false };
};
