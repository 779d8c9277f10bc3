/*
 * Finds the desktop entry for an application identifier and maps its Categories= values to an
 * app-store category.
 */
#include "platform/DesktopAppCategorySource.h"

#include "platform/AppAliases.h"
#include "platform/DesktopEntryIndex.h"
#include "sensing/BundleIdentifier.h"

DesktopAppCategorySource::DesktopAppCategorySource(const DesktopEntryIndex& index, const AppAliases& aliases)
    : m_index(index)
    , m_aliases(aliases)
{
}

const DesktopEntry* DesktopAppCategorySource::entryFor(const QString& bundleIdentifier) const
{
    // Identifiers that fail the check get no lookup at all.
    if (!BundleIdentifier::isAcceptable(bundleIdentifier))
        return nullptr;
    if (const DesktopEntry* entry = m_index.find(bundleIdentifier))
        return entry;
    // Aliases are tried in the order aliasesOf gives them, and the first entry found wins.
    for (const QString& alias : m_aliases.aliasesOf(bundleIdentifier)) {
        if (const DesktopEntry* entry = m_index.find(alias))
            return entry;
    }
    return nullptr;
}

std::optional<QString> DesktopAppCategorySource::appStoreCategory(const QString& bundleIdentifier) const
{
    const DesktopEntry* entry = entryFor(bundleIdentifier);
    if (!entry)
        return std::nullopt;
    // The mapping from desktop categories is done by fromDesktopCategories.
    return fromDesktopCategories(entry->categories);
}
