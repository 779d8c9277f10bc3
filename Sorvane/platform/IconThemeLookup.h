#pragma once

#include <QHash>
#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

// Finds icon files by name in the freedesktop icon themes: the given theme, the themes it inherits,
// then hicolor, then the pixmaps folders. Reads only files; unlike QIcon::fromTheme it may run on any
// thread (one instance per thread). Theme indexes are read once per instance.
class IconThemeLookup {
public:
    struct Folders {
        // Folders holding themes, highest precedence first (~/.icons, $XDG_DATA_HOME/icons, ...).
        QStringList iconDirs;
        // Folders holding loose icons, searched last (/usr/share/pixmaps).
        QStringList pixmapDirs;
        // The desktop's icon theme; hicolor is always searched after it and its parents.
        QString themeName;

        // The folders of the current environment, with the given theme.
        static Folders fromEnvironment(const QString& themeName);
    };

    explicit IconThemeLookup(Folders folders);

    // A plain icon name: no folder separators, no "..", optionally with a legacy image suffix.
    static bool isAcceptableName(const QString& name);

    // The file of the icon closest to sizePixels: an exact size match, else the nearest size, within
    // the first theme of the inheritance chain that has the icon at all.
    std::optional<QString> find(const QString& name, int sizePixels);

private:
    struct Directory {
        QString path; // relative to the theme folder
        int minSize { 0 };
        int maxSize { 0 };
    };
    struct Theme {
        QStringList roots; // the theme's folder in each icon folder that has it
        std::vector<Directory> directories;
        QStringList parents;
    };

    const Theme* theme(const QString& name);
    std::optional<QString> findInTheme(const Theme& theme, const QString& name, int sizePixels) const;

    Folders m_folders;
    QHash<QString, std::optional<Theme>> m_themes;
};
