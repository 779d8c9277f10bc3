/*
 * Sends a crash report as a JSON POST over HTTPS and tells the completion whether it was
 * delivered. Delivered means a 2xx answer from an https address; redirects are followed only to
 * addresses no less safe, and a transfer that stalls for 30 seconds is aborted.
 */
#include "platform/HttpsCrashReportUploader.h"

#include <QNetworkReply>
#include <QNetworkRequest>

namespace {

constexpr int transferTimeoutMs = 30 * 1000;

}

HttpsCrashReportUploader::HttpsCrashReportUploader(QObject* parent)
    : QObject(parent)
{
}

void HttpsCrashReportUploader::upload(
    const QUrl& address, const QByteArray& jsonBody, std::function<void(bool delivered)> completion)
{
    if (address.scheme() != QLatin1String("https")) {
        // A non-https address fails at once, with completion called before upload returns.
        completion(false);
        return;
    }
    QNetworkRequest request(address);
    request.setHeader(QNetworkRequest::ContentTypeHeader, QStringLiteral("application/json"));
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
    request.setTransferTimeout(transferTimeoutMs);
    QNetworkReply* reply = m_network.post(request, jsonBody);
    connect(reply, &QNetworkReply::finished, this, [reply, completion = std::move(completion)] {
        const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        // The final URL is checked because redirects may have moved it. A missing status reads as
        // 0, so a reply without one never counts as delivered.
        const bool delivered = reply->error() == QNetworkReply::NoError && status >= 200 && status < 300
            && reply->url().scheme() == QLatin1String("https");
        reply->deleteLater();
        completion(delivered);
    });
}
