/*
 * Collects the current user's home paths and the names that may identify them: each home's last
 * folder name and the login name. Each home is recorded both as written and with symlinks
 * resolved. Duplicates are skipped, and both lists end up sorted longest first.
 */
#include "services/UserIdentity.h"

#include <QDir>
#include <QFileInfo>
#include <algorithm>
#include <pwd.h>
#include <unistd.h>

namespace {

void addHome(UserIdentity& identity, const QString& home)
{
    if (home.isEmpty())
        return;
    // The canonical form is empty for a home that does not exist, and the slash check below then
    // skips it.
    for (const QString& form : { QDir::cleanPath(home), QFileInfo(home).canonicalFilePath() }) {
        // A home of "/" would make every path the user's.
        if (!form.startsWith(QLatin1Char('/')) || form == QLatin1String("/"))
            continue;
        if (!identity.homes.contains(form))
            identity.homes << form;
        // The last path component serves as a user name. For example, "/home/ana" adds "ana".
        const QString name = form.section(QLatin1Char('/'), -1);
        if (!name.isEmpty() && !identity.userNames.contains(name))
            identity.userNames << name;
    }
}

void sortLongestFirst(QStringList& values)
{
    // The sort is stable, so entries of equal length keep insertion order. Of nested homes,
    // "/home/a/b" comes before "/home/a".
    std::stable_sort(
        values.begin(), values.end(), [](const QString& a, const QString& b) { return a.size() > b.size(); });
}

}

UserIdentity UserIdentity::ofHome(const QString& home)
{
    UserIdentity identity;
    addHome(identity, home);
    sortLongestFirst(identity.homes);
    sortLongestFirst(identity.userNames);
    return identity;
}

UserIdentity UserIdentity::current()
{
    UserIdentity identity;
    addHome(identity, QDir::homePath());
    // With no passwd entry, only the HOME-based home counts. The login name is added even when it
    // differs from the home folder's name.
    if (const passwd* entry = ::getpwuid(::getuid())) {
        if (entry->pw_dir)
            addHome(identity, QString::fromLocal8Bit(entry->pw_dir));
        const QString login = entry->pw_name ? QString::fromLocal8Bit(entry->pw_name) : QString();
        if (!login.isEmpty() && !identity.userNames.contains(login))
            identity.userNames << login;
    }
    sortLongestFirst(identity.homes);
    sortLongestFirst(identity.userNames);
    return identity;
}
