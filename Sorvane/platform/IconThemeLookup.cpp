/*
 * Resolves icon names to files in the freedesktop icon theme layout. find builds the theme's
 * inheritance chain depth-first with hicolor appended, asks each theme in turn for the file whose
 * folder size range is nearest the request, and falls back to the pixmap folders. theme parses a
 * theme's index.theme the first time that theme is asked for and caches the result, including a
 * theme that was not found, in m_themes, so each index is read at most once per instance. Icon
 * names, theme names and folder paths from indexes are screened for separators and "..".
 */
#include "platform/IconThemeLookup.h"

#include "model/XdgPaths.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <climits>
#include <functional>

namespace {

const QString hicolor = QStringLiteral("hicolor");
// Tried in this order, so within one folder a .png wins over an .svg or .xpm of the same name.
const QStringList extensions { QStringLiteral(".png"), QStringLiteral(".svg"), QStringLiteral(".xpm") };
// Theme indexes of large themes run to a few hundred kilobytes.
constexpr qint64 maxIndexSize = 4 * 1024 * 1024;
// Inherits= chains deeper than this are malformed (or a loop).
constexpr int maxThemeDepth = 8;

// Used for theme names, so a theme root is exactly one level under an icon folder, and as the
// first test of isAcceptableName.
bool isPlainFolderName(const QString& name)
{
    return !name.isEmpty() && !name.contains(u'/') && !name.contains(u'\\') && name != u"." && name != u"..";
}

using Groups = QHash<QString, QHash<QString, QString>>;

// Lines before the first [group] header, comments, and lines with no key before '=' are ignored; a
// repeated key keeps the last value, and a repeated group merges into the first.
Groups parseIndex(const QByteArray& contents)
{
    Groups groups;
    QString group;
    for (const QByteArray& rawLine : contents.split('\n')) {
        const QString line = QString::fromUtf8(rawLine).trimmed();
        if (line.isEmpty() || line.startsWith(u'#'))
            continue;
        if (line.startsWith(u'[') && line.endsWith(u']')) {
            group = line.mid(1, line.size() - 2);
            continue;
        }
        const qsizetype equals = line.indexOf(u'=');
        // equals is -1 when there is no '=' and 0 when the key is empty; both are skipped.
        if (equals <= 0 || group.isEmpty())
            continue;
        groups[group].insert(line.left(equals).trimmed(), line.mid(equals + 1).trimmed());
    }
    return groups;
}

// "Adwaita, ,hicolor," gives Adwaita and hicolor: empty and blank items are dropped.
QStringList listValue(const QString& value)
{
    QStringList items;
    for (const QString& item : value.split(u',', Qt::SkipEmptyParts)) {
        const QString trimmed = item.trimmed();
        if (!trimmed.isEmpty())
            items << trimmed;
    }
    return items;
}

// Zero inside the range; for range 30..34 a 48 pixel request gives 14 and a 24 pixel request gives
// 6.
int sizeDistance(int minSize, int maxSize, int sizePixels)
{
    if (sizePixels < minSize)
        return minSize - sizePixels;
    if (sizePixels > maxSize)
        return sizePixels - maxSize;
    return 0;
}

}

IconThemeLookup::Folders IconThemeLookup::Folders::fromEnvironment(const QString& themeName)
{
    Folders folders;
    // ~/.icons first, then the user's data folder, then each system data folder in order;
    // removeDuplicates keeps the first occurrence, so that precedence holds.
    folders.iconDirs << QDir::homePath() + QStringLiteral("/.icons") << XdgPaths::dataHome() + QStringLiteral("/icons");
    for (const QString& dataDir : XdgPaths::dataDirs()) {
        folders.iconDirs << dataDir + QStringLiteral("/icons");
        folders.pixmapDirs << dataDir + QStringLiteral("/pixmaps");
    }
    folders.iconDirs.removeDuplicates();
    folders.pixmapDirs.removeDuplicates();
    folders.themeName = themeName;
    return folders;
}

IconThemeLookup::IconThemeLookup(Folders folders)
    : m_folders(std::move(folders))
{
}

bool IconThemeLookup::isAcceptableName(const QString& name)
{
    // Any "..", such as in "a..b", is refused, as are control characters below 0x20 and DEL.
    if (!isPlainFolderName(name) || name.contains(QStringLiteral("..")))
        return false;
    for (QChar c : name) {
        if (c.unicode() < 0x20 || c.unicode() == 0x7f)
            return false;
    }
    return true;
}

const IconThemeLookup::Theme* IconThemeLookup::theme(const QString& name)
{
    auto known = m_themes.constFind(name);
    if (known != m_themes.constEnd())
        return known->has_value() ? &**known : nullptr;

    std::optional<Theme> found;
    if (isPlainFolderName(name)) {
        for (const QString& iconDir : std::as_const(m_folders.iconDirs)) {
            const QString root = iconDir + u'/' + name;
            if (!QFileInfo(root).isDir())
                continue;
            // Until a readable index is found, a folder whose index is missing, too large or
            // unreadable is skipped and is not added to roots; later folders are added without
            // reading their index.
            if (!found) {
                // The first index.theme found describes the theme for every folder that holds it.
                QFile index(root + QStringLiteral("/index.theme"));
                // The size check comes before opening; read(maxIndexSize) still caps a file that
                // grew in between.
                if (index.size() > maxIndexSize || !index.open(QIODevice::ReadOnly))
                    continue;
                const Groups groups = parseIndex(index.read(maxIndexSize));
                const QHash<QString, QString> header = groups.value(QStringLiteral("Icon Theme"));
                Theme parsed;
                parsed.parents = listValue(header.value(QStringLiteral("Inherits")));
                QStringList dirs = listValue(header.value(QStringLiteral("Directories")));
                dirs << listValue(header.value(QStringLiteral("ScaledDirectories")));
                dirs.removeDuplicates();
                for (const QString& dir : std::as_const(dirs)) {
                    const QHash<QString, QString> keys = groups.value(dir);
                    bool ok = false;
                    const int size = keys.value(QStringLiteral("Size")).toInt(&ok);
                    // Folders without a positive integer Size, or with a ".." component, are left
                    // out.
                    if (!ok || size <= 0 || dir.split(u'/').contains(QStringLiteral("..")))
                        continue;
                    // A missing, zero, negative or non-numeric Scale counts as 1.
                    const int scale = std::max(1, keys.value(QStringLiteral("Scale"), QStringLiteral("1")).toInt());
                    const QString type = keys.value(QStringLiteral("Type"), QStringLiteral("Threshold"));
                    // Fixed and any unknown Type keep Size as both bounds.
                    Directory directory { dir, size, size };
                    if (type == u"Scalable") {
                        directory.minSize = keys.value(QStringLiteral("MinSize"), QString::number(size)).toInt();
                        directory.maxSize = keys.value(QStringLiteral("MaxSize"), QString::number(size)).toInt();
                    } else if (type == u"Threshold") {
                        // With the default threshold of 2, Size 32 serves 30..34.
                        const int threshold = keys.value(QStringLiteral("Threshold"), QStringLiteral("2")).toInt();
                        directory.minSize = size - threshold;
                        directory.maxSize = size + threshold;
                    }
                    // Sizes are compared in pixels, so a 32@2 folder serves a 64 pixel request.
                    directory.minSize *= scale;
                    directory.maxSize *= scale;
                    parsed.directories.push_back(directory);
                }
                found = std::move(parsed);
            }
            found->roots << root;
        }
    }
    // Stored even when empty, so a missing theme is not searched for again.
    auto inserted = m_themes.insert(name, std::move(found));
    return inserted->has_value() ? &**inserted : nullptr;
}

std::optional<QString> IconThemeLookup::findInTheme(const Theme& theme, const QString& name, int sizePixels) const
{
    // A folder is tried only if its distance is strictly below the best so far, so on ties the
    // earlier folder in the index, and within it the earlier root and extension, wins.
    std::optional<QString> closest;
    int closestDistance = INT_MAX;
    for (const Directory& directory : theme.directories) {
        const int distance = sizeDistance(directory.minSize, directory.maxSize, sizePixels);
        if (distance >= closestDistance)
            continue;
        for (const QString& root : theme.roots) {
            const QString stem = root + u'/' + directory.path + u'/' + name;
            for (const QString& extension : extensions) {
                if (distance >= closestDistance)
                    break;
                if (QFileInfo(stem + extension).isFile()) {
                    closest = stem + extension;
                    closestDistance = distance;
                }
            }
        }
        // A distance of 0 cannot be beaten, so the remaining folders are not checked.
        if (closestDistance == 0)
            break;
    }
    return closest;
}

std::optional<QString> IconThemeLookup::find(const QString& requestedName, int sizePixels)
{
    if (!isAcceptableName(requestedName))
        return std::nullopt;
    QString name = requestedName;
    for (const QString& extension : extensions) {
        // At most one suffix is stripped, and only if a name remains, so ".png" alone is looked up
        // as it is.
        if (name.endsWith(extension, Qt::CaseInsensitive) && name.size() > extension.size()) {
            name.chop(extension.size());
            break;
        }
    }

    // Depth-first over the inheritance chain, as the icon theme rules look icons up; hicolor last.
    QStringList chain;
    // A theme is added before its parents, and each parent's whole chain before the next parent;
    // repeats, hicolor and depth 8 or more are cut off, which also ends Inherits loops.
    std::function<void(const QString&, int)> visit = [&](const QString& themeName, int depth) {
        if (depth >= maxThemeDepth || themeName == hicolor || chain.contains(themeName))
            return;
        chain << themeName;
        if (const Theme* parsed = theme(themeName)) {
            const QStringList parents = parsed->parents;
            for (const QString& parent : parents)
                visit(parent, depth + 1);
        }
    };
    if (!m_folders.themeName.isEmpty())
        visit(m_folders.themeName, 0);
    // hicolor is appended here whatever the chain holds, so it is searched last, and searched even
    // when no theme name is set.
    chain << hicolor;

    // The first theme with any matching file wins, even if a later theme has a closer size.
    for (const QString& themeName : std::as_const(chain)) {
        const Theme* parsed = theme(themeName);
        if (!parsed)
            continue;
        if (std::optional<QString> file = findInTheme(*parsed, name, sizePixels))
            return file;
    }
    // The pixmap fallback ignores size: the first folder and extension with a file wins.
    for (const QString& pixmapDir : std::as_const(m_folders.pixmapDirs)) {
        for (const QString& extension : extensions) {
            const QString path = pixmapDir + u'/' + name + extension;
            if (QFileInfo(path).isFile())
                return path;
        }
    }
    return std::nullopt;
}
