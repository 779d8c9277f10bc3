#pragma once

#include "services/UpdateTransferring.h"

#include <QNetworkAccessManager>
#include <QObject>

// Feed fetch and update download over HTTPS with Qt Network. Plain http, and redirects to anything
// less safe, are refused; a body larger than allowed is cut off and reported as too large.
class HttpsUpdateTransfer final : public QObject, public UpdateTransferring {
    Q_OBJECT
public:
    explicit HttpsUpdateTransfer(QObject* parent = nullptr);

    void fetchFeed(const QUrl& url, std::function<void(Result<QByteArray, UpdateError>)> completion) override;
    void download(const QUrl& url, const QString& destination, qint64 expectedLength,
        std::function<void(Status<UpdateError>)> completion) override;

private:
    QNetworkAccessManager m_network;
};
