#pragma once

#include <functional>

// Starting the program with the desktop session. The real implementation is the launch-at-login service
// over an XDG autostart file (Sorvane/services/).
class LaunchAtLoginControlling {
public:
    virtual ~LaunchAtLoginControlling() = default;

    // The system's state, not the last request.
    virtual bool isEnabled() const = 0;
    // Changes reach the system one after another, in the order requested; `completion` receives whether
    // this one succeeded.
    virtual void setEnabled(bool enabled, std::function<void(bool)> completion) = 0;
};
