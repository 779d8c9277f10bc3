#include "platform/HttpsFeedbackTransport.h"

#include <QNetworkReply>
#include <QNetworkRequest>
#include <memory>

namespace {

bool isHttps(const QUrl& url)
{
    return url.isValid() && url.scheme() == QLatin1String("https") && !url.host().isEmpty();
}

}

HttpsFeedbackTransport::HttpsFeedbackTransport(
    int timeoutMs, std::optional<QSslConfiguration> tlsConfiguration, QObject* parent)
    : QObject(parent)
    , m_timeoutMs(timeoutMs)
    , m_tlsConfiguration(std::move(tlsConfiguration))
{
}

void HttpsFeedbackTransport::post(const QUrl& endpoint, const QByteArray& jsonBody, Completion completion)
{
    if (!isHttps(endpoint)) {
        QMetaObject::invokeMethod(
            this, [completion] { completion(std::nullopt); }, Qt::QueuedConnection);
        return;
    }
    QNetworkRequest request(endpoint);
    request.setHeader(QNetworkRequest::ContentTypeHeader, QStringLiteral("application/json"));
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
    request.setTransferTimeout(m_timeoutMs);
    if (m_tlsConfiguration) {
        QSslConfiguration tls = *m_tlsConfiguration;
        tls.setPeerVerifyMode(QSslSocket::VerifyPeer);
        request.setSslConfiguration(tls);
    }
    QNetworkReply* reply = m_network.post(request, jsonBody);
    // The body of the answer is never read: once a final status is in, the reply is aborted, so an
    // endpoint that keeps sending can neither fill memory nor hold the form at "Sending…".
    auto answered = std::make_shared<std::optional<int>>();
    connect(reply, &QNetworkReply::metaDataChanged, this, [reply, answered] {
        if (*answered || !reply->isRunning())
            return;
        const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
        // An informational status is no answer yet, and a redirect Qt follows is not the last word.
        if (!status.isValid() || status.toInt() < 200
            || reply->attribute(QNetworkRequest::RedirectionTargetAttribute).isValid())
            return;
        if (!isHttps(reply->url()))
            return;
        *answered = status.toInt();
        QMetaObject::invokeMethod(reply, &QNetworkReply::abort, Qt::QueuedConnection);
    });
    connect(reply, &QNetworkReply::finished, this, [reply, answered, completion = std::move(completion)] {
        reply->deleteLater();
        if (*answered)
            return completion(**answered);
        const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
        // Connection, TLS, timeout and proxy failures lose the answer even when a status line came;
        // errors from ContentAccessDenied on are Qt's names for HTTP statuses, which we judge ourselves.
        const bool transferFailed
            = reply->error() != QNetworkReply::NoError && reply->error() < QNetworkReply::ContentAccessDenied;
        if (transferFailed || !status.isValid() || !isHttps(reply->url()))
            return completion(std::nullopt);
        completion(status.toInt());
    });
}
