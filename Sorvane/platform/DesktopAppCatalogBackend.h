#pragma once

#include "platform/IconThemeLookup.h"
#include "services/InstalledAppLookup.h"

#include <QImage>
#include <QStringList>
#include <memory>
#include <optional>

class AppAliases;
class DesktopAppCategorySource;
class DesktopEntryIndex;

// Installed applications and their icons from the desktop entries, for the app catalog's worker
// thread. It keeps its own desktop-entry index, built there on first use, so the GUI thread's index
// and this one never share data across threads. Build it anywhere; use and destroy it on the worker.
class DesktopAppCatalogBackend final : public InstalledAppLookup {
public:
    // Icons are decoded no larger than this, enough for a 32-point view on a 2x screen.
    static constexpr int iconPixelSize = 64;
    // Icon files above this size are not decoded.
    static constexpr qint64 maxIconFileSize = 8 * 1024 * 1024;

    struct Folders {
        // Applications folders in precedence order; none follows the XDG environment.
        std::optional<QStringList> applicationDirs;
        IconThemeLookup::Folders icons;

        // Read on the GUI thread: the icon theme name comes from the platform theme.
        static Folders fromEnvironment();
    };

    // The aliases must outlive the backend.
    DesktopAppCatalogBackend(Folders folders, const AppAliases& aliases);
    ~DesktopAppCatalogBackend() override;

    // A desktop entry that is present and not Hidden, under the identifier or one of its aliases.
    // NoDisplay entries count: the application is installed, only kept out of menus.
    bool hasApplication(const QString& bundleIdentifier) override;

    // The icon named by the Icon= key of the identifier's desktop entry, found in the icon theme (or at
    // the absolute path the key gives) and decoded at most iconPixelSize square. None when the entry has
    // no usable icon of its own.
    std::optional<QImage> loadIcon(const QString& bundleIdentifier);

    // Decodes a PNG, XPM or SVG file scaled down to fit sizePixels square; none for anything else.
    static std::optional<QImage> decodeIcon(const QString& path, int sizePixels);

private:
    void ensureIndex();
    std::optional<QString> iconFile(const QString& iconValue);

    Folders m_folders;
    const AppAliases& m_aliases;
    std::unique_ptr<DesktopEntryIndex> m_index;
    std::unique_ptr<DesktopAppCategorySource> m_entries;
    std::unique_ptr<IconThemeLookup> m_iconTheme;
};
