#pragma once

#include "services/CrashReportingClient.h"

#include <QString>

class CrashReportUploading;

// The crash-reporting client: a fatal-signal handler (SIGSEGV, SIGBUS, SIGILL, SIGFPE, SIGABRT) that
// writes a plain-text report into the crash folder, and the delivery of earlier runs' reports.
//
// Report format, one "key: value" line each, then the backtrace:
//   release: sorvane@<version>+<build>
//   environment: production
//   platform: linux
//   signal: <number> (<name>)
//   time: <seconds since 1970, UTC>
//   backtrace:
//   <one frame per line, as backtrace_symbols_fd writes them>
// No user name, host name or environment is written; home paths are stripped before a report is posted.
class CrashReporter final : public CrashReportingClient {
public:
    CrashReporter(CrashReportUploading& uploader, QString folder);

    // Installs the handler, then posts the reports left by earlier runs. A second call does nothing.
    void start(const CrashReportOptions& options) override;

    // Everything the handler needs (the folder's descriptor, the file name, the report header, an
    // alternate signal stack) is prepared here, because the handler itself may only make
    // async-signal-safe calls. Returns false when the folder cannot be created or opened.
    static bool installHandler(const QString& folder, const CrashReportOptions& options);

private:
    CrashReportUploading& m_uploader;
    QString m_folder;
    bool m_started { false };
};
