#pragma once

#include "services/DockVisibilityProviding.h"

#include <QString>

class ApplicationActivating;
class UserDefaults;

// Whether the application shows in the taskbar, read from the user defaults, and the policy that goes
// with it at launch.
class DockVisibilityService final : public DockVisibilityProviding {
public:
    DockVisibilityService(UserDefaults& defaults, ApplicationActivating& application,
        QString defaultsKey = DockVisibilityProviding::defaultsKey,
        QString tourCompletedKey = DockVisibilityProviding::tourCompletedKey);

    bool shouldShowInDock() const override;
    // Until the onboarding tour is finished the application stays in the taskbar, so that its windows
    // can be found again; the stored preference is reset to match.
    void applyAtLaunch();

    const QString& defaultsKey() const { return m_defaultsKey; }
    const QString& tourCompletedKey() const { return m_tourCompletedKey; }

private:
    UserDefaults& m_defaults;
    ApplicationActivating& m_application;
    QString m_defaultsKey;
    QString m_tourCompletedKey;
};
