/*
 * Finds finished crash reports, strips home paths and user names out of each, wraps it in a JSON
 * body and posts it through an uploader, deleting only the files that were delivered. send() lists
 * the files with pendingFiles() and builds each body with payload(), which calls stripHomePaths().
 * Completion is counted in one shared record held by every upload callback, so done runs after the
 * last answer, whatever order the answers come in.
 */
#include "services/PendingCrashReports.h"

#include "model/XdgPaths.h"
#include "services/CrashReportUploading.h"
#include "services/CrashReportingClient.h"
#include "services/UserIdentity.h"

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
    // Only regular files ending in reportSuffix are listed, so "<name>.partial" files are never
    // picked up. A folder that does not exist yields an empty list.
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
            // A ".." at the root drops nothing, so "/../home" resolves to the single component
            // "home".
            if (!components.isEmpty())
                components.removeLast();
            continue;
        }
        components << component.toString();
    }
    return components;
}

bool startsAt(const QStringList& components, qsizetype at, const QStringList& prefix)
{
    // An empty prefix answers false; a match would otherwise let the caller's walk advance by zero
    // components.
    if (prefix.isEmpty() || components.size() - at < prefix.size())
        return false;
    return std::equal(prefix.begin(), prefix.end(), components.begin() + at);
}

// Letters, digits and "_" join characters into one word.
bool isWordCharacter(QChar character)
{
    return character.isLetterOrNumber() || character == QLatin1Char('_') || character.isMark();
}

// Replaces every whole-word `name` in `text` (case aside) with "~".
QString withoutWord(const QString& text, const QString& name)
{
    QString out;
    qsizetype copied = 0;
    for (qsizetype at = text.indexOf(name, 0, Qt::CaseInsensitive); at >= 0;
         at = text.indexOf(name, at + 1, Qt::CaseInsensitive)) {
        const qsizetype end = at + name.size();
        // A hit counts only with no word character right before or after it: with name "alice",
        // "alice_x alice" becomes "alice_x ~".
        if (at < copied || (at > 0 && isWordCharacter(text[at - 1]))
            || (end < text.size() && isWordCharacter(text[end])))
            continue;
        out += QStringView(text).mid(copied, at - copied);
        out += QLatin1Char('~');
        copied = end;
    }
    if (copied == 0)
        return text;
    out += QStringView(text).mid(copied);
    return out;
}

}

QString PendingCrashReports::stripHomePaths(const QString& text, const UserIdentity& user)
{
    std::vector<QStringList> homes;
    for (const QString& home : user.homes) {
        QStringList components = resolvedComponents(home);
        // A home of "/" or "" would turn every path into "~".
        if (!components.isEmpty())
            homes.push_back(std::move(components));
    }

    // A path runs from a slash to the first character that cannot be part of one in a report.
    static const QRegularExpression pathPattern(QStringLiteral("/[^\\s():'\"\\[\\]<>,;=]*"));
    QString stripped;
    qsizetype copiedUpTo = 0;
    // Each path is resolved and walked component by component. A home prefix collapses to one "~",
    // and so do "home" or "Users" together with the component after them. With homes
    // ["/home/alice"], "/home//alice/x.c" becomes "~/x.c" and "/opt/home/bob/lib" becomes
    // "/opt/~/lib". A bare "/home" has no component after it and stays.
    for (const QRegularExpressionMatch& match : pathPattern.globalMatch(text)) {
        const QStringList components = resolvedComponents(match.capturedView());
        QStringList kept;
        bool changed = false;
        for (qsizetype at = 0; at < components.size();) {
            const auto home = std::find_if(homes.begin(), homes.end(),
                [&](const QStringList& prefix) { return startsAt(components, at, prefix); });
            if (home != homes.end()) {
                kept << QStringLiteral("~");
                at += home->size();
                changed = true;
            } else if (at + 1 < components.size()
                && (components[at] == QLatin1String("home") || components[at] == QLatin1String("Users"))) {
                kept << QStringLiteral("~");
                at += 2;
                changed = true;
            } else {
                kept << components[at++];
            }
        }
        // An unchanged path is left exactly as written, "//" and "." included; only rewritten
        // paths come out in resolved form.
        if (!changed)
            continue;
        stripped += QStringView(text).mid(copiedUpTo, match.capturedStart() - copiedUpTo);
        // When changed is true, kept holds at least one "~", so first() is valid. The leading
        // slash is dropped only when the path now starts at "~".
        stripped
            += (kept.first() == QLatin1String("~") ? QString() : QStringLiteral("/")) + kept.join(QLatin1Char('/'));
        copiedUpTo = match.capturedEnd();
    }
    stripped += QStringView(text).mid(copiedUpTo);

    // Names are replaced after paths, across the whole text and not only inside paths.
    for (const QString& name : user.userNames) {
        if (!name.isEmpty())
            stripped = withoutWord(stripped, name);
    }
    return stripped;
}

QByteArray PendingCrashReports::payload(
    const QString& reportText, const CrashReportOptions& options, const UserIdentity& user)
{
    QJsonObject body;
    body.insert(QStringLiteral("release"), options.releaseName);
    body.insert(QStringLiteral("environment"), options.environment);
    body.insert(QStringLiteral("platform"), QStringLiteral("linux"));
    body.insert(QStringLiteral("report"), stripHomePaths(reportText, user));
    return QJsonDocument(body).toJson(QJsonDocument::Compact);
}

void PendingCrashReports::send(const QString& folder, const CrashReportOptions& options, CrashReportUploading& uploader,
    std::function<void(int delivered)> done)
{
    const QUrl address(options.address, QUrl::StrictMode);
    const QStringList files = pendingFiles(folder);
    // The address must parse in StrictMode, use https and have a host. If any check fails, or
    // there are no files, done(0) runs at once and nothing is read or posted.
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
    // outstanding is set to the full count before the first upload, so an uploader that answers
    // synchronously cannot bring it to zero while files remain.
    progress->outstanding = files.size();
    progress->done = std::move(done);

    const UserIdentity user = UserIdentity::current();
    for (const QString& path : files) {
        QFile file(path);
        QByteArray text;
        if (file.open(QIODevice::ReadOnly))
            text = file.read(maximumReportBytes);
        uploader.upload(address, payload(QString::fromUtf8(text), options, user), [progress, path](bool delivered) {
            if (delivered) {
                // A failed report stays in the folder; it still counts as answered but not as
                // delivered.
                QFile::remove(path);
                ++progress->delivered;
            }
            if (--progress->outstanding == 0 && progress->done)
                progress->done(progress->delivered);
        });
    }
}
