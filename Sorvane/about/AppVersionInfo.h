#pragma once

#include <QString>
#include <optional>

// The version and build number of this build, as the About page and the feedback request show them.
// A value the build left empty counts as missing and shows as an em dash.
struct AppVersionInfo {
    std::optional<QString> shortVersion;
    std::optional<QString> buildNumber;

    static AppVersionInfo fromBuild();
    static QString orDash(const std::optional<QString>& value);

    // "Version 1.0.0 (1)".
    QString versionLine() const;
};
