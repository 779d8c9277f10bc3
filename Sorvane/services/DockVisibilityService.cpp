/*
 * Reads the taskbar preference from the user defaults and turns it into an activation policy at
 * launch. Until the tour key reads true, it forces the regular policy and stores true as the
 * preference.
 */
#include "services/DockVisibilityService.h"

#include "model/UserDefaults.h"
#include "services/ApplicationActivating.h"

DockVisibilityService::DockVisibilityService(
    UserDefaults& defaults, ApplicationActivating& application, QString defaultsKey, QString tourCompletedKey)
    : m_defaults(defaults)
    , m_application(application)
    , m_defaultsKey(std::move(defaultsKey))
    , m_tourCompletedKey(std::move(tourCompletedKey))
{
}

bool DockVisibilityService::shouldShowInDock() const
{
    return m_defaults.boolValue(m_defaultsKey).value_or(true);
}

void DockVisibilityService::applyAtLaunch()
{
    // A missing tour key counts as not completed, so a first launch always starts in the taskbar.
    const bool tourCompleted = m_defaults.boolValue(m_tourCompletedKey).value_or(false);
    if (!tourCompleted) {
        m_defaults.setBool(m_defaultsKey, true);
        m_application.setActivationPolicy(ActivationPolicy::regular);
        return;
    }
    m_application.setActivationPolicy(shouldShowInDock() ? ActivationPolicy::regular : ActivationPolicy::accessory);
}
