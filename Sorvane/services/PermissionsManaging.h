#pragma once

// Whether global input monitoring is allowed and whether the first-run screen was completed. The real
// implementation is the permissions manager of the system services (Sorvane/services/ with its X11 probe
// in Sorvane/platform/).
class PermissionsManaging {
public:
    virtual ~PermissionsManaging() = default;

    virtual bool isMonitoringGranted() const = 0;
    virtual bool hasCompletedOnboarding() const = 0;
    // Reads the state again.
    virtual void refresh() = 0;
};
