/*
 * Builds the update settings for this build and decides whether updates may run. isConfigured()
 * accepts only an https feed URL with a host and a key that decodes to exactly publicKeyBytes
 * bytes. The download folder follows the XDG cache location.
 */
#include "services/UpdateConfiguration.h"

#include "BuildConfig.h"
#include "model/XdgPaths.h"

#include <QDir>
#include <QUrl>

namespace {

constexpr int publicKeyBytes = 32;

}

// Each field comes from a compile-time BuildConfig string, so two calls give equal settings unless
// the environment read by defaultDownloadFolder() changes.
UpdateConfiguration UpdateConfiguration::fromBuild()
{
    return UpdateConfiguration {
        QString::fromUtf8(BuildConfig::updateFeedUrl),
        QString::fromUtf8(BuildConfig::updatePublicKey),
        QString::fromUtf8(BuildConfig::shortVersion),
        QString::fromUtf8(BuildConfig::buildNumber),
        defaultDownloadFolder(),
    };
}

QString UpdateConfiguration::defaultDownloadFolder()
{
    // A relative or empty XDG_CACHE_HOME is ignored, as the XDG rules require. For example,
    // "cache" falls back to "<home>/.cache".
    QString cache = qEnvironmentVariable("XDG_CACHE_HOME");
    if (cache.isEmpty() || !QDir::isAbsolutePath(cache))
        cache = QDir::homePath() + QStringLiteral("/.cache");
    // cleanPath drops a trailing slash and any "..". For example, "/tmp/c/" becomes "/tmp/c", so
    // the result never holds "//".
    return QDir::cleanPath(cache) + QLatin1Char('/') + QLatin1String(XdgPaths::appFolderName)
        + QStringLiteral("/updates");
}

bool UpdateConfiguration::isFeedUrlUsable(const QString& feedUrl)
{
    const QUrl url(feedUrl, QUrl::StrictMode);
    return url.isValid() && url.scheme() == QLatin1String("https") && !url.host().isEmpty();
}

std::optional<QByteArray> UpdateConfiguration::decodedPublicKey(const QString& publicKey)
{
    if (publicKey.isEmpty() || publicKey.contains(QLatin1String("REPLACE_WITH"), Qt::CaseInsensitive))
        return std::nullopt;
    // Strict: no whitespace, padding required.
    if (publicKey.size() % 4 != 0)
        return std::nullopt;
    // The length check above rejects unpadded input, and AbortOnBase64DecodingErrors rejects any
    // other character. For example, 44 characters with one "=" decode to 44 / 4 * 3 - 1 = 32
    // bytes.
    const auto decoded = QByteArray::fromBase64Encoding(publicKey.toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded || decoded.decoded.size() != publicKeyBytes)
        return std::nullopt;
    return decoded.decoded;
}

bool UpdateConfiguration::isConfigured(const QString& feedUrl, const QString& publicKey)
{
    return isFeedUrlUsable(feedUrl) && decodedPublicKey(publicKey).has_value();
}
