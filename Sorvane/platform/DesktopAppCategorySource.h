#pragma once

#include "engines/AppCategorySource.h"

class AppAliases;
class DesktopEntryIndex;
struct DesktopEntry;

// The app-store category of an installed application, from the Categories= key of its desktop entry.
// A canonical identifier is looked up under its own name and then under each of its aliases, so that
// "com.microsoft.VSCode" finds code.desktop.
class DesktopAppCategorySource final : public AppCategorySource {
public:
    // Both must outlive the source.
    DesktopAppCategorySource(const DesktopEntryIndex& index, const AppAliases& aliases);

    std::optional<QString> appStoreCategory(const QString& bundleIdentifier) const override;

    // The desktop entry of an identifier as the program reports it; also serves names and icons.
    const DesktopEntry* entryFor(const QString& bundleIdentifier) const;

private:
    const DesktopEntryIndex& m_index;
    const AppAliases& m_aliases;
};
