#pragma once

#include "about/FeedbackTransport.h"

#include <QNetworkAccessManager>
#include <QObject>
#include <QSslConfiguration>
#include <optional>

// Posts feedback over HTTPS with Qt Network: certificates are verified, plain http and redirects to
// anything less safe are refused, and a transfer that stalls for the timeout is aborted. Neither the
// body nor the answer is logged or read: the reply is aborted as soon as its status is known.
class HttpsFeedbackTransport final : public QObject, public FeedbackTransport {
    Q_OBJECT
public:
    static constexpr int defaultTimeoutMs = 60 * 1000;

    // tlsConfiguration replaces the system's (a test's own authority, say); verification stays on.
    explicit HttpsFeedbackTransport(int timeoutMs = defaultTimeoutMs,
        std::optional<QSslConfiguration> tlsConfiguration = std::nullopt, QObject* parent = nullptr);

    void post(const QUrl& endpoint, const QByteArray& jsonBody, Completion completion) override;

private:
    QNetworkAccessManager m_network;
    int m_timeoutMs { defaultTimeoutMs };
    std::optional<QSslConfiguration> m_tlsConfiguration;
};
