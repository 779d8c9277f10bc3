#pragma once

#include <QByteArray>
#include <QString>
#include <functional>

class CrashReportUploading;
struct CrashReportOptions;
struct UserIdentity;

// Crash reports written by the fatal-signal handler and not yet delivered. Each report is a text file
// "<name>.crash" in folder(); the handler writes "<name>.partial" first and renames it when complete,
// so a half-written report is never sent.
class PendingCrashReports {
public:
    static constexpr const char* reportSuffix = ".crash";
    // Larger reports are cut to this size when they are read.
    static constexpr qint64 maximumReportBytes = 256 * 1024;

    // $XDG_STATE_HOME/com.sorvane.app/crashes
    static QString folder();

    // Report files in `folder`, oldest name first.
    static QStringList pendingFiles(const QString& folder);

    // Replaces the user's home folder and any <x>/home/<name> or <x>/Users/<name>, wherever they stand
    // in a path and however the path is spelled ("/home//alice", "/home/./alice"), with "~"; then
    // every user name that stands as a word anywhere in the text (case aside) with "~", so that no user
    // name leaves the machine.
    static QString stripHomePaths(const QString& text, const UserIdentity& user);

    // The JSON body posted for one report.
    static QByteArray payload(const QString& reportText, const CrashReportOptions& options, const UserIdentity& user);

    // Posts every pending report to the options' address (https only; anything else sends nothing).
    // A delivered report is deleted; the others stay for the next launch. `done` runs once all have
    // been answered.
    static void send(const QString& folder, const CrashReportOptions& options, CrashReportUploading& uploader,
        std::function<void(int delivered)> done = {});
};
