#pragma once

#include <QByteArray>
#include <QUrl>
#include <functional>

// Posts one crash report. The real implementation is HttpsCrashReportUploader (Sorvane/platform/).
class CrashReportUploading {
public:
    virtual ~CrashReportUploading() = default;

    // POSTs `jsonBody` to `address` (https only); `completion` runs once, with true when the server
    // accepted the report.
    virtual void upload(const QUrl& address, const QByteArray& jsonBody, std::function<void(bool delivered)> completion)
        = 0;
};
