/*
 * Sets up the settings test fixture. The constructor gives a real PermissionsManager fake input,
 * desktop, process and clock services and a ManualDelayScheduler it owns, while the rig keeps a
 * raw pointer to that scheduler. It then runs the optional hook and starts the AppStateRig with
 * global monitoring marked active. The other methods read or change that started state.
 */
#include "SettingsRig.h"

#include "persistence/ModelContext.h"
#include "persistence/StoredSettings.h"

#include <QApplication>
#include <QDir>

SettingsRig::SettingsRig(const std::function<void(SettingsRig&)>& beforeStart)
    : defaults(QDir(rig.dirs.configHome()).filePath(QStringLiteral("defaults.ini")))
{
    auto owned = std::make_unique<ManualDelayScheduler>();
    // This pointer does not own the scheduler; ownership moves into the manager below, so the
    // pointer is valid only while permissions lives.
    scheduler = owned.get();
    permissions = std::make_unique<PermissionsManager>(PermissionsManagerServices {
        input, rig.application, desktop, process, defaults, monotonic, std::move(owned), false });
    if (beforeStart)
        beforeStart(*this);
    // A rig without a monitor skips this step; AppState is still told monitoring is active after
    // start.
    if (rig.monitor)
        rig.monitor->globalMonitoringActive = true;
    rig.start();
    rig.state->setIsGlobalMonitoringActive(true);
}

SettingsRig::~SettingsRig() = default;

SettingsServices SettingsRig::services()
{
    return SettingsServices { permissions.get(), &rig.sounds, &running, &icons };
}

std::shared_ptr<StoredSettings> SettingsRig::storedSettings()
{
    auto rows = rig.store.context().fetch<StoredSettings>();
    // Returns null when the fetch fails or finds no row, as before the first save; otherwise
    // returns the first row.
    return rows && !rows->empty() ? rows->front() : nullptr;
}

void SettingsRig::setPermissions(bool trusted, InputAccess access, bool preflight, bool monitoringActive)
{
    input.trusted = trusted;
    input.access = access;
    input.accessAfterRequest = access;
    input.preflight = preflight;
    // The manager reads the new answers before AppState's monitoring flag is set from the last
    // argument.
    permissions->checkPermissions();
    rig.state->setIsGlobalMonitoringActive(monitoringActive);
}

RunningApplicationInfo SettingsRig::app(const char* id, const char* name, bool regular)
{
    RunningApplicationInfo info;
    info.bundleIdentifier = QString::fromUtf8(id);
    info.localizedName = QString::fromUtf8(name);
    info.regular = regular;
    return info;
}

void settle()
{
    // Runs three rounds, because work posted during one round, such as a deferred delete, only
    // runs on the next.
    for (int i = 0; i < 3; ++i) {
        QApplication::sendPostedEvents(nullptr, 0);
        QApplication::processEvents();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}
