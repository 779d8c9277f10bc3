/*
 * Fetches an update feed into memory and downloads an update file to disk, both over HTTPS with Qt
 * Network. Each request follows redirects only to addresses no less safe, and is aborted after 60
 * seconds without progress. replyError judges a finished reply by its final scheme, its transport
 * error and its 2xx status, in that order. Data is taken as it arrives on readyRead, with its size
 * checked before it is kept, and the finished handler takes whatever is left, so the limits hold
 * even when readyRead never came. Completions run from the event loop, also for failures found
 * before a request is made.
 */
#include "platform/HttpsUpdateTransfer.h"

#include <QFile>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <memory>

namespace {

constexpr int transferTimeoutMs = 60 * 1000;

bool isHttps(const QUrl& url)
{
    return url.isValid() && url.scheme() == QLatin1String("https") && !url.host().isEmpty();
}

QNetworkRequest requestFor(const QUrl& url)
{
    QNetworkRequest request(url);
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
    request.setTransferTimeout(transferTimeoutMs);
    return request;
}

std::optional<UpdateError> replyError(QNetworkReply* reply)
{
    // The final URL is checked first because redirects may have changed it; an insecure one is
    // reported over any other error.
    if (!isHttps(reply->url()))
        return UpdateError::insecureAddress;
    if (reply->error() != QNetworkReply::NoError)
        return UpdateError::network;
    // A missing status reads as 0 and so fails.
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    if (status < 200 || status >= 300)
        return UpdateError::network;
    return std::nullopt;
}

}

HttpsUpdateTransfer::HttpsUpdateTransfer(QObject* parent)
    : QObject(parent)
{
}

void HttpsUpdateTransfer::fetchFeed(const QUrl& url, std::function<void(Result<QByteArray, UpdateError>)> completion)
{
    if (!isHttps(url)) {
        QMetaObject::invokeMethod(
            this, [completion] { completion(UpdateError::insecureAddress); }, Qt::QueuedConnection);
        return;
    }
    QNetworkReply* reply = m_network.get(requestFor(url));
    auto body = std::make_shared<QByteArray>();
    auto tooLarge = std::make_shared<bool>(false);
    connect(reply, &QNetworkReply::readyRead, reply, [reply, body, tooLarge] {
        body->append(reply->readAll());
        // Aborting makes finished arrive with an error; the flag makes that count as too large
        // rather than as a network failure.
        if (body->size() > maximumFeedBytes) {
            *tooLarge = true;
            reply->abort();
        }
    });
    connect(reply, &QNetworkReply::finished, this, [reply, body, tooLarge, completion = std::move(completion)] {
        reply->deleteLater();
        if (*tooLarge)
            return completion(UpdateError::tooLarge);
        if (const auto error = replyError(reply))
            return completion(*error);
        body->append(reply->readAll());
        if (body->size() > maximumFeedBytes)
            return completion(UpdateError::tooLarge);
        completion(*body);
    });
}

void HttpsUpdateTransfer::download(const QUrl& url, const QString& destination, qint64 expectedLength,
    std::function<void(Status<UpdateError>)> completion)
{
    if (!isHttps(url)) {
        QMetaObject::invokeMethod(
            this, [completion] { completion(UpdateError::insecureAddress); }, Qt::QueuedConnection);
        return;
    }
    // Any old file is removed first so that NewOnly can create it afresh with owner-only
    // permissions, rather than writing into an existing file.
    QFile::remove(destination);
    auto file = std::make_shared<QFile>(destination);
    if (!file->open(QIODevice::WriteOnly | QIODevice::NewOnly)
        || !file->setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner)) {
        QMetaObject::invokeMethod(
            this, [completion] { completion(UpdateError::fileSystem); }, Qt::QueuedConnection);
        return;
    }
    QNetworkReply* reply = m_network.get(requestFor(url));
    auto failure = std::make_shared<std::optional<UpdateError>>();
    connect(reply, &QNetworkReply::readyRead, reply, [reply, file, failure, expectedLength] {
        // Once a failure is recorded, later chunks are ignored.
        if (failure->has_value())
            return;
        const QByteArray chunk = reply->readAll();
        // A chunk that would pass expectedLength is refused before it is written. For example, 900
        // bytes written plus a 200-byte chunk, against 1000 expected, is too large.
        if (file->size() + chunk.size() > expectedLength) {
            *failure = UpdateError::tooLarge;
            reply->abort();
        } else if (file->write(chunk) != chunk.size()) {
            *failure = UpdateError::fileSystem;
            reply->abort();
        }
    });
    connect(reply, &QNetworkReply::finished, this,
        [reply, file, failure, expectedLength, completion = std::move(completion)] {
            reply->deleteLater();
            // A failure found while reading is kept over whatever error the abort left on the
            // reply.
            if (!failure->has_value()) {
                if (const auto error = replyError(reply))
                    *failure = error;
            }
            if (!failure->has_value()) {
                const QByteArray rest = reply->readAll();
                if (file->size() + rest.size() > expectedLength)
                    *failure = UpdateError::tooLarge;
                else if (file->write(rest) != rest.size() || !file->flush())
                    *failure = UpdateError::fileSystem;
            }
            file->close();
            if (failure->has_value())
                return completion(failure->value());
            completion(Success {});
        });
}
