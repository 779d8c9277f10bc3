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
#include <algorithm>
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

namespace {

// The components of a path as the file system resolves them: empty and "." components dropped and
// ".." taken back, so that "/home//alice" and "/home/./alice" read as "/home/alice".
QStringList resolvedComponents(QStringView path)
{
    QStringList components;
    for (QStringView component : path.split(QLatin1Char('/'), Qt::SkipEmptyParts)) {
        if (component == QLatin1String("."))
            continue;
        if (component == QLatin1String("..")) {
            if (!components.isEmpty())
                components.removeLast();
            continue;
        }
        components << component.toString();
    }
    return components;
}

bool startsWith(const QStringList& components, const QStringList& prefix)
{
    if (prefix.isEmpty() || components.size() < prefix.size())
        return false;
    return std::equal(prefix.begin(), prefix.end(), components.begin());
}

QString joined(const QStringList& components, qsizetype from)
{
    QString path;
    for (qsizetype i = from; i < components.size(); ++i)
        path += QLatin1Char('/') + components[i];
    return path;
}

}

QString PendingCrashReports::stripHomePaths(const QString& text, const QString& homePath)
{
    const QStringList home = resolvedComponents(homePath);
    // A home of "/" or "" would turn every path into "~".
    const QString userName = home.isEmpty() ? QString() : home.last();

    // A path runs from a slash to the first character that cannot be part of one in a report.
    static const QRegularExpression pathPattern(QStringLiteral("/[^\\s():'\"\\[\\]<>,;=]*"));
    QString stripped;
    qsizetype copiedUpTo = 0;
    for (const QRegularExpressionMatch& match : pathPattern.globalMatch(text)) {
        QStringList components = resolvedComponents(match.capturedView());
        QString replacement;
        if (startsWith(components, home)) {
            replacement = QLatin1Char('~') + joined(components, home.size());
        } else if (components.size() >= 2
            && (components[0] == QLatin1String("home") || components[0] == QLatin1String("Users"))) {
            replacement = QLatin1Char('~') + joined(components, 2);
        } else if (!userName.isEmpty() && components.contains(userName)) {
            std::replace(components.begin(), components.end(), userName, QStringLiteral("~"));
            replacement = joined(components, 0);
        } else {
            continue;
        }
        stripped += QStringView(text).mid(copiedUpTo, match.capturedStart() - copiedUpTo);
        stripped += replacement;
        copiedUpTo = match.capturedEnd();
    }
    stripped += QStringView(text).mid(copiedUpTo);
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
