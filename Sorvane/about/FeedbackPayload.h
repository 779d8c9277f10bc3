#pragma once

#include "about/AppVersionInfo.h"

#include <QByteArray>
#include <QString>
#include <optional>

// The body of one feedback request: a flat JSON object of six strings. It holds the user's message
// and e-mail address, so it is never logged.
struct FeedbackPayload {
    QString message;
    QString email;
    QString appVersion;
    QString build;
    QString osVersion;
    QString website;

    // None when the trimmed message is empty. Message and e-mail are trimmed of surrounding
    // whitespace and newlines; a missing version or build is sent as an em dash.
    static std::optional<FeedbackPayload> make(
        const QString& message, const QString& email, const AppVersionInfo& version, const QString& osVersion);
    // The running system's name and version ("Debian GNU/Linux 12 (bookworm)").
    static QString currentOsVersion();

    QByteArray json() const;
};
