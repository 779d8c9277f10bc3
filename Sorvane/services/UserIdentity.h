#pragma once

#include <QStringList>

// What names the user in a path or a report: the home folder however it is reached (as set, and with
// its links resolved) and the user's names (the login name and the home folders' last components).
struct UserIdentity {
    QStringList homes; // absolute and clean, longest first
    QStringList userNames;

    // This process's user: $HOME, the password database's home and login name.
    static UserIdentity current();
    // The user of `home` alone, with the links of `home` resolved when it exists.
    static UserIdentity ofHome(const QString& home);
};
