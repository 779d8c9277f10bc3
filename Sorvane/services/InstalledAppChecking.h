#pragma once

#include <QString>
#include <QStringList>
#include <functional>

// Whether applications are installed, answered off the GUI thread and remembered for the run. The real
// implementation is the installed-app catalog of the system services (Sorvane/services/), which reads the
// desktop entries.
class InstalledAppChecking {
public:
    virtual ~InstalledAppChecking() = default;

    virtual void isInstalled(const QString& bundleIdentifier, std::function<void(bool)> completion) = 0;
    // Warms the answers for the identifiers, one after another; `completion` runs after the last.
    virtual void prefetchInstalledStatus(const QStringList& bundleIdentifiers, std::function<void()> completion) = 0;
};
