#pragma once

#include "platform/DesktopAppCatalogBackend.h"
#include "platform/DesktopAppIconProvider.h"
#include "services/AppCatalogQueue.h"
#include "services/InstalledAppCatalog.h"

#include <memory>

class AppAliases;

// The installed-app catalog and the icon provider over the desktop entries, sharing one worker thread
// and one backend. Members are destroyed in reverse order, so the queue outlives both users and the
// backend is released on the worker. Build and destroy it on the GUI thread.
class DesktopAppCatalog final {
public:
    static std::unique_ptr<DesktopAppCatalog> create(const AppAliases& aliases);
    static std::unique_ptr<DesktopAppCatalog> create(DesktopAppCatalogBackend::Folders folders,
        const AppAliases& aliases, MonitoredAppIconCache& cache = MonitoredAppIconCache::shared());

    InstalledAppCatalog& catalog() { return m_catalog; }
    DesktopAppIconProvider& icons() { return m_icons; }

private:
    DesktopAppCatalog(std::shared_ptr<DesktopAppCatalogBackend> backend, MonitoredAppIconCache& cache);

    AppCatalogQueue m_queue;
    InstalledAppCatalog m_catalog;
    DesktopAppIconProvider m_icons;
};
