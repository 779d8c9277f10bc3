/*
 * Builds the pair of catalog and icon provider on one shared backend; the single-argument create
 * reads the folders from the environment and uses the shared icon cache.
 */
#include "platform/DesktopAppCatalog.h"

std::unique_ptr<DesktopAppCatalog> DesktopAppCatalog::create(const AppAliases& aliases)
{
    return create(DesktopAppCatalogBackend::Folders::fromEnvironment(), aliases);
}

std::unique_ptr<DesktopAppCatalog> DesktopAppCatalog::create(
    DesktopAppCatalogBackend::Folders folders, const AppAliases& aliases, MonitoredAppIconCache& cache)
{
    auto backend = std::make_shared<DesktopAppCatalogBackend>(std::move(folders), aliases);
    return std::unique_ptr<DesktopAppCatalog>(new DesktopAppCatalog(std::move(backend), cache));
}

// m_queue is declared first, so both users get a constructed queue; the catalog receives a copy of
// the backend pointer and the icon provider receives the original.
DesktopAppCatalog::DesktopAppCatalog(std::shared_ptr<DesktopAppCatalogBackend> backend, MonitoredAppIconCache& cache)
    : m_catalog(m_queue, backend)
    , m_icons(m_queue, std::move(backend), cache)
{
}
