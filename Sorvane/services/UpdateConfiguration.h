#pragma once

#include <QByteArray>
#include <QString>
#include <optional>

// Where updates come from and what is running now. Updates stay off unless the feed address is an
// https URL and the signing key is the Base64 form of exactly 32 bytes without the "REPLACE_WITH"
// placeholder of an unconfigured build.
struct UpdateConfiguration {
    QString feedUrl;
    QString publicKey; // Base64 Ed25519 public key
    QString currentVersion;
    QString currentBuild;
    QString downloadFolder; // verified update files are kept here

    // This build's settings; downloads go to defaultDownloadFolder().
    static UpdateConfiguration fromBuild();
    // $XDG_CACHE_HOME/com.sorvane.app/updates ($XDG_CACHE_HOME defaults to ~/.cache)
    static QString defaultDownloadFolder();

    static bool isFeedUrlUsable(const QString& feedUrl);
    // The key's 32 bytes, or none when it is empty, holds the placeholder in any case, is not strict
    // Base64, or has another length.
    static std::optional<QByteArray> decodedPublicKey(const QString& publicKey);
    static bool isConfigured(const QString& feedUrl, const QString& publicKey);

    bool isConfigured() const { return isConfigured(feedUrl, publicKey); }
};
