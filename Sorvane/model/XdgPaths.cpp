/*
 * Resolves the XDG base directories from the environment. When a variable is unset, empty or not
 * absolute, it falls back to the standard folder under home, or, for data dirs, to the system
 * share folders.
 */
#include "model/XdgPaths.h"

#include <QDir>
#include <QStringList>

namespace {

// XDG Base Directory rule: a relative path in these variables is invalid and must be ignored.
QString fromEnvironment(const char* name, const QString& fallbackUnderHome)
{
    const QString value = qEnvironmentVariable(name);
    if (!value.isEmpty() && QDir::isAbsolutePath(value))
        return QDir::cleanPath(value);
    // For example, XDG_CONFIG_HOME="cfg" is relative and ignored, which gives the home path
    // followed by "/.config".
    return QDir::homePath() + QLatin1Char('/') + fallbackUnderHome;
}

}

namespace XdgPaths {

QString dataHome()
{
    return fromEnvironment("XDG_DATA_HOME", QStringLiteral(".local/share"));
}
QString configHome()
{
    return fromEnvironment("XDG_CONFIG_HOME", QStringLiteral(".config"));
}
QString stateHome()
{
    return fromEnvironment("XDG_STATE_HOME", QStringLiteral(".local/state"));
}

QStringList dataDirs()
{
    QStringList dirs;
    for (const QString& dir : qEnvironmentVariable("XDG_DATA_DIRS").split(QLatin1Char(':'), Qt::SkipEmptyParts)) {
        if (QDir::isAbsolutePath(dir))
            dirs << QDir::cleanPath(dir);
    }
    // The two system defaults are used only when no entry survives; a single valid entry replaces
    // both.
    if (dirs.isEmpty())
        dirs << QStringLiteral("/usr/local/share") << QStringLiteral("/usr/share");
    return dirs;
}

}
