/*
 * Answers from the desktop entries whether an application is installed and what its icon is.
 * ensureIndex builds the entry index, the category source and the icon-theme lookup together on
 * first use, so every query works after one call. An icon is resolved from the entry's Icon=
 * value, either as an absolute file or through the theme, and then decoded to at most
 * iconPixelSize square.
 */
#include "platform/DesktopAppCatalogBackend.h"

#include "platform/AppAliases.h"
#include "platform/DesktopAppCategorySource.h"
#include "platform/DesktopEntryIndex.h"
#include "sensing/BundleIdentifier.h"

#include <QDir>
#include <QFileInfo>
#include <QIcon>
#include <QImageReader>
#include <QPainter>
#include <QSvgRenderer>

namespace {

// Entries naming the generic program icon have no icon of their own; the views draw their own
// placeholder for those.
bool isGenericIconName(const QString& name)
{
    return name == u"application-x-executable" || name == u"application-default-icon";
}

// Returns none for files that do not parse or have no size; otherwise the drawing is fitted,
// keeping its aspect ratio, into a transparent square of sizePixels.
std::optional<QImage> decodeSvg(const QString& path, int sizePixels)
{
    QSvgRenderer renderer(path);
    if (!renderer.isValid() || renderer.defaultSize().isEmpty())
        return std::nullopt;
    renderer.setAspectRatioMode(Qt::KeepAspectRatio);
    QImage image(sizePixels, sizePixels, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    renderer.render(&painter, QRectF(0, 0, sizePixels, sizePixels));
    painter.end();
    return image;
}

}

DesktopAppCatalogBackend::Folders DesktopAppCatalogBackend::Folders::fromEnvironment()
{
    // applicationDirs stays unset, so the index follows the XDG environment.
    Folders folders;
    QString theme = QIcon::themeName();
    folders.icons = IconThemeLookup::Folders::fromEnvironment(theme);
    return folders;
}

DesktopAppCatalogBackend::DesktopAppCatalogBackend(Folders folders, const AppAliases& aliases)
    : m_folders(std::move(folders))
    , m_aliases(aliases)
{
}

DesktopAppCatalogBackend::~DesktopAppCatalogBackend() = default;

void DesktopAppCatalogBackend::ensureIndex()
{
    // After the first call, m_entries and m_iconTheme are set, so callers can use them without
    // checks.
    if (m_index)
        return;
    m_index = m_folders.applicationDirs ? std::make_unique<DesktopEntryIndex>(*m_folders.applicationDirs)
                                        : std::make_unique<DesktopEntryIndex>();
    // The source keeps a reference to *m_index; m_index is declared before m_entries, so it is
    // destroyed after it.
    m_entries = std::make_unique<DesktopAppCategorySource>(*m_index, m_aliases);
    m_iconTheme = std::make_unique<IconThemeLookup>(m_folders.icons);
}

bool DesktopAppCatalogBackend::hasApplication(const QString& bundleIdentifier)
{
    ensureIndex();
    return m_entries->entryFor(bundleIdentifier) != nullptr;
}

std::optional<QImage> DesktopAppCatalogBackend::loadIcon(const QString& bundleIdentifier)
{
    ensureIndex();
    const DesktopEntry* entry = m_entries->entryFor(bundleIdentifier);
    if (!entry)
        return std::nullopt;
    const std::optional<QString> file = iconFile(entry->icon);
    if (!file)
        return std::nullopt;
    return decodeIcon(*file, iconPixelSize);
}

std::optional<QString> DesktopAppCatalogBackend::iconFile(const QString& iconValue)
{
    const QString value = iconValue.trimmed();
    // Generic icon names count as no icon, so the views draw their placeholder.
    if (value.isEmpty() || isGenericIconName(value))
        return std::nullopt;
    if (value.startsWith(u'/')) {
        // Desktop files are written by other programs: an absolute path may not climb out of where it
        // claims to be.
        if (value.split(u'/').contains(QStringLiteral("..")) || !QFileInfo(value).isFile())
            return std::nullopt;
        return QDir::cleanPath(value);
    }
    // Theme names are checked by IconThemeLookup before any search.
    if (!IconThemeLookup::isAcceptableName(value))
        return std::nullopt;
    return m_iconTheme->find(value, iconPixelSize);
}

std::optional<QImage> DesktopAppCatalogBackend::decodeIcon(const QString& path, int sizePixels)
{
    const QFileInfo info(path);
    // The size limit is checked before anything is read, so oversized files never reach a decoder.
    if (!info.isFile() || info.size() > maxIconFileSize)
        return std::nullopt;
    const QString suffix = info.suffix().toLower();
    // SVG is chosen by file suffix; other formats are chosen by content, and only PNG and XPM are
    // accepted.
    if (suffix == u"svg" || suffix == u"svgz")
        return decodeSvg(path, sizePixels);

    QImageReader reader(path);
    const QByteArray format = reader.format();
    if (format != "png" && format != "xpm")
        return std::nullopt;
    const QSize size = reader.size();
    // Only shrinks: a 256x128 PNG is read at 64x32, and a 48x48 one stays 48x48.
    if (size.isValid() && (size.width() > sizePixels || size.height() > sizePixels))
        reader.setScaledSize(size.scaled(sizePixels, sizePixels, Qt::KeepAspectRatio));
    QImage image = reader.read();
    if (image.isNull())
        return std::nullopt;
    // Converted to the same pixel format that decodeSvg produces.
    return image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
}
