#include "services/PendingCrashReports.h"

#include "model/XdgPaths.h"
#include "services/CrashReportUploading.h"
#include "services/CrashReportingClient.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QUrl>
#include <memory>

QString PendingCrashReports::folder()
{
    return XdgPaths::stateHome() + QLatin1Char('/') + QLatin1String(XdgPaths::appFolderName)
        + QStringLiteral("/crashes");
}

QStringList PendingCrashReports::pendingFiles(const QString& folder)
{
    const QDir dir(folder);
    QStringList files;
    const QStringList names = dir.entryList(
        { QStringLiteral("*") + QLatin1String(reportSuffix) }, QDir::Files | QDir::NoSymLinks, QDir::Name);
    for (const QString& name : names)
        files << dir.filePath(name);
    return files;
}

QString PendingCrashReports::stripHomePaths(const QString& text, const QString& homePath)
{
    QString stripped = text;
    const QString home = QDir::cleanPath(homePath);
    // A home of "/" or "" would turn every path into "~".
    if (home.size() > 1) {
        static const QString boundary = QStringLiteral("(?=[/\\s():'\"]|$)");
        stripped.replace(QRegularExpression(QRegularExpression::escape(home) + boundary), QStringLiteral("~"));
    }
    static const QRegularExpression otherHomes(QStringLiteral("/(?:home|Users)/[^/\\s():'\"]+"));
    stripped.replace(otherHomes, QStringLiteral("~"));
    return stripped;
}

QByteArray PendingCrashReports::payload(
    const QString& reportText, const CrashReportOptions& options, const QString& homePath)
{
    QJsonObject body;
    body.insert(QStringLiteral("release"), options.releaseName);
    body.insert(QStringLiteral("environment"), options.environment);
    body.insert(QStringLiteral("platform"), QStringLiteral("linux"));
    body.insert(QStringLiteral("report"), stripHomePaths(reportText, homePath));
    return QJsonDocument(body).toJson(QJsonDocument::Compact);
}

void PendingCrashReports::send(const QString& folder, const CrashReportOptions& options, CrashReportUploading& uploader,
    std::function<void(int delivered)> done)
{
    const QUrl address(options.address, QUrl::StrictMode);
    const QStringList files = pendingFiles(folder);
    if (!address.isValid() || address.scheme() != QLatin1String("https") || address.host().isEmpty()
        || files.isEmpty()) {
        if (done)
            done(0);
        return;
    }

    struct Progress {
        qsizetype outstanding { 0 };
        int delivered { 0 };
        std::function<void(int)> done;
    };
    auto progress = std::make_shared<Progress>();
    progress->outstanding = files.size();
    progress->done = std::move(done);

    const QString home = QDir::homePath();
    for (const QString& path : files) {
        QFile file(path);
        QByteArray text;
        if (file.open(QIODevice::ReadOnly))
            text = file.read(maximumReportBytes);
        uploader.upload(address, payload(QString::fromUtf8(text), options, home), [progress, path](bool delivered) {
            if (delivered) {
                QFile::remove(path);
                ++progress->delivered;
            }
            if (--progress->outstanding == 0 && progress->done)
                progress->done(progress->delivered);
        });
    }
}
