#pragma once

class AlertSoundPreviewing;
class MonitoredAppIconProvider;
class PermissionsManager;
class RunningApplicationSource;

// What the settings reach besides AppState. None is owned; each must outlive the views. A missing
// permissions manager leaves the Monitoring section without actions, a missing sound player plays no
// preview, and without a source the picker lists nothing.
struct SettingsServices {
    PermissionsManager* permissions { nullptr };
    AlertSoundPreviewing* sounds { nullptr };
    RunningApplicationSource* runningApplications { nullptr };
    // Work-app icons; none uses the shared provider.
    MonitoredAppIconProvider* icons { nullptr };
};
