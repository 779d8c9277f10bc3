#pragma once

#include <QString>

// Whether one identifier names an installed application, asked afresh on every call. Called only on
// the app catalog's worker thread, so an implementation may block and needs no lock.
class InstalledAppLookup {
public:
    virtual ~InstalledAppLookup() = default;

    virtual bool hasApplication(const QString& bundleIdentifier) = 0;
};
