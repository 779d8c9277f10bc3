#pragma once

// Software-update checks. The real implementation is UpdaterService (Sorvane/services/, with its network
// and signature adapters in Sorvane/platform/); it does nothing unless a feed and a signing key are
// configured.
class UpdateChecking {
public:
    virtual ~UpdateChecking() = default;

    virtual void start() = 0;
    // Starts a background check when the last one is more than a day ago.
    virtual void checkInBackgroundIfDue() = 0;
    // A check the user asked for, with its windows.
    virtual void checkForUpdates() = 0;
    // Whether a check on request can run: only once the updater has started.
    virtual bool canCheckForUpdates() const = 0;
};
