#pragma once

#include <QString>

// One application named on a recovery prompt, with its share of the session.
struct PromptAppUsage {
    QString bundleIdentifier;
    QString name;
    int minutes { 0 }; // whole minutes in the session

    bool operator==(const PromptAppUsage&) const = default;
};
