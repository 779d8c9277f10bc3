#pragma once

#include "services/CrashReportUploading.h"

#include <QNetworkAccessManager>
#include <QObject>

// Posts crash reports as JSON over HTTPS. Plain http, and redirects to it, are refused.
class HttpsCrashReportUploader final : public QObject, public CrashReportUploading {
    Q_OBJECT
public:
    explicit HttpsCrashReportUploader(QObject* parent = nullptr);

    void upload(
        const QUrl& address, const QByteArray& jsonBody, std::function<void(bool delivered)> completion) override;

private:
    QNetworkAccessManager m_network;
};
