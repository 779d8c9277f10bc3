/*
 * Holds transfer requests until the test answers them: feed completions wait in pendingFeeds and
 * downloads wait in downloads, both answered oldest first by answerFeed and completeDownload. The
 * verifier, user driver, notifications and crash uploader record what they receive. Notifications
 * and the uploader call their completion at once with the preset state or result.
 */
#include "support/FakeUpdatePlatform.h"

#include <QFile>

void FakeUpdateTransfer::fetchFeed(const QUrl& url, std::function<void(Result<QByteArray, UpdateError>)> completion)
{
    feedRequests << url;
    pendingFeeds.push_back(std::move(completion));
}

void FakeUpdateTransfer::download(const QUrl& url, const QString& destination, qint64 expectedLength,
    std::function<void(Status<UpdateError>)> completion)
{
    downloads.push_back({ url, destination, expectedLength, std::move(completion) });
}

void FakeUpdateTransfer::answerFeed(Result<QByteArray, UpdateError> result)
{
    // With no open feed request, answerFeed does nothing.
    if (pendingFeeds.empty())
        return;
    auto completion = std::move(pendingFeeds.front());
    pendingFeeds.erase(pendingFeeds.begin());
    completion(std::move(result));
}

void FakeUpdateTransfer::completeDownload(const QByteArray& contents)
{
    // The download leaves the queue before its completion runs, so a completion that asks for
    // another download appends it behind the others rather than having it answered by this call.
    Download download = std::move(downloads.front());
    downloads.erase(downloads.begin());
    QFile file(download.destination);
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        file.write(contents);
    file.close();
    download.completion(Success {});
}

bool FakeSignatureVerifier::verifyFile(const QString& path, const QByteArray&, const QByteArray& publicKey) const
{
    verifiedPaths << path;
    lastPublicKey = publicKey;
    return valid;
}

void FakeUpdateUserDriver::showUpdateFound(const AppcastItem& item, bool userInitiated, std::function<void(Choice)> r)
{
    offers.push_back({ item.version, userInitiated });
    // Only the latest offer's reply is kept, so a new offer replaces one that was never answered.
    reply = std::move(r);
}

void FakeUpdateNotifications::refreshPermissionState(std::function<void(NotificationPermissionState)> completion)
{
    ++refreshCount;
    completion(state);
}

void FakeUpdateNotifications::requestAuthorization(std::function<void()> completion)
{
    ++authorizationRequests;
    completion();
}

void FakeCrashReportUploader::upload(
    const QUrl& address, const QByteArray& jsonBody, std::function<void(bool)> completion)
{
    addresses << address;
    bodies << jsonBody;
    completion(delivers);
}
