#pragma once

#include "services/AppcastItem.h"
#include "services/UpdateError.h"

#include <QString>
#include <functional>

// The update windows. The real implementation is UpdateDialogs (Sorvane/platform/).
class UpdateUserDriving {
public:
    enum class Choice {
        download, // fetch, verify and keep the update file
        later,
    };

    virtual ~UpdateUserDriving() = default;

    // Offers the update; `reply` runs once with the user's choice.
    virtual void showUpdateFound(const AppcastItem& item, bool userInitiated, std::function<void(Choice)> reply) = 0;
    // Brings an offer that is still open to the front.
    virtual void raise() = 0;
    // After a check the user asked for: nothing newer is available.
    virtual void showUpToDate(const QString& currentVersion) = 0;
    virtual void showError(UpdateError error) = 0;
    virtual void showDownloading(const AppcastItem& item) = 0;
    // The verified update file is at `path`; it is never run by the program.
    virtual void showUpdateReady(const AppcastItem& item, const QString& path) = 0;
};
