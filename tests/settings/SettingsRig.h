#pragma once

#include "model/UserDefaults.h"
#include "services/PermissionsManager.h"
#include "settings/RunningApplicationSource.h"
#include "settings/SettingsServices.h"
#include "support/AppStateRig.h"
#include "support/FakeInputEventSource.h"
#include "support/FakeMonitoredAppIconProvider.h"
#include "support/FakePermissionsServices.h"
#include "support/ManualMonotonicClock.h"

#include <QList>
#include <functional>
#include <memory>

class SettingsView;
class StoredSettings;

// Hands out the applications the test lists, in the test's order.
class FakeRunningApplications final : public RunningApplicationSource {
public:
    QList<RunningApplicationInfo> runningApplications() override
    {
        ++readCount;
        return applications;
    }

    QList<RunningApplicationInfo> applications;
    int readCount { 0 };
};

// A started AppState with a real permissions manager over a fake session, the fake sound player, a
// fake running-app source and an icon provider that answers only when told.
struct SettingsRig {
    // Monitoring granted and running unless a test says otherwise.
    // beforeStart runs once the folders exist and before AppState is built.
    explicit SettingsRig(const std::function<void(SettingsRig&)>& beforeStart = {});
    ~SettingsRig();

    AppState& state() { return *rig.state; }
    SettingsServices services();
    // The settings row as the store's context holds it; none before the first save.
    std::shared_ptr<StoredSettings> storedSettings();
    // Sets the session's answers and lets the manager and AppState read them again.
    void setPermissions(bool trusted, InputAccess access, bool preflight, bool monitoringActive);

    // A regular application with a window.
    static RunningApplicationInfo app(const char* id, const char* name, bool regular = true);

    AppStateRig rig;
    FakeInputEventSource input;
    FakePermissionsDesktop desktop;
    FakeProcessControl process;
    ManualMonotonicClock monotonic;
    UserDefaults defaults;
    ManualDelayScheduler* scheduler { nullptr };
    std::unique_ptr<PermissionsManager> permissions;
    FakeRunningApplications running;
    FakeMonitoredAppIconProvider icons;
};

// Lets queued work run: the switches write back one turn later, and layouts settle.
void settle();
