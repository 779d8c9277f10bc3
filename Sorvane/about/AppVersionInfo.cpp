/*
 * Reads the version strings from build configuration, treating empty ones as absent, and formats
 * them with an em dash for each missing value.
 */
#include "about/AppVersionInfo.h"

#include "BuildConfig.h"

namespace {

std::optional<QString> present(const char* value)
{
    const QString text = QString::fromUtf8(value);
    if (text.isEmpty())
        return std::nullopt;
    return text;
}

}

AppVersionInfo AppVersionInfo::fromBuild()
{
    return { present(BuildConfig::shortVersion), present(BuildConfig::buildNumber) };
}

QString AppVersionInfo::orDash(const std::optional<QString>& value)
{
    return value.value_or(QStringLiteral("\u2014"));
}

QString AppVersionInfo::versionLine() const
{
    // For example, version "1.2" with no build number gives "Version 1.2 (—)".
    return QStringLiteral("Version %1 (%2)").arg(orDash(shortVersion), orDash(buildNumber));
}
