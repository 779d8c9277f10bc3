#pragma once

#include <QString>

// The options the crash-reporting client starts with; CrashReporting::configure() fills them.
struct CrashReportOptions {
    QString address; // https address the pending reports are posted to
    QString releaseName; // "sorvane@<version>+<build>"
    QString environment;
    bool autoSessionTracking { true };
    bool attachStacktrace { false };
    bool sendDefaultPii { true };
};

// The crash-reporting client. The real implementation (Sorvane/platform/CrashReporter) installs a
// fatal-signal handler that writes a report to disk and posts the reports of earlier runs.
class CrashReportingClient {
public:
    virtual ~CrashReportingClient() = default;

    // Called at most once per process.
    virtual void start(const CrashReportOptions& options) = 0;
};
