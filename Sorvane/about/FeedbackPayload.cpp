/*
 * Builds the feedback request body from the form's text and version data, and serialises it as one
 * compact JSON object.
 */
#include "about/FeedbackPayload.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QSysInfo>

std::optional<FeedbackPayload> FeedbackPayload::make(
    const QString& message, const QString& email, const AppVersionInfo& version, const QString& osVersion)
{
    // Only the message decides whether a payload exists: whitespace alone gives none. An empty
    // e-mail is sent as an empty string, and website is always left empty here.
    const QString trimmedMessage = message.trimmed();
    if (trimmedMessage.isEmpty())
        return std::nullopt;
    return FeedbackPayload { trimmedMessage, email.trimmed(), AppVersionInfo::orDash(version.shortVersion),
        AppVersionInfo::orDash(version.buildNumber), osVersion, QString() };
}

QString FeedbackPayload::currentOsVersion()
{
    return QSysInfo::prettyProductName();
}

QByteArray FeedbackPayload::json() const
{
    const QJsonObject object {
        { QStringLiteral("message"), message },
        { QStringLiteral("email"), email },
        { QStringLiteral("appVersion"), appVersion },
        { QStringLiteral("build"), build },
        { QStringLiteral("osVersion"), osVersion },
        { QStringLiteral("website"), website },
    };
    // Compact output puts all six keys on one line, without indentation.
    return QJsonDocument(object).toJson(QJsonDocument::Compact);
}
