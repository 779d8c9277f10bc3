#pragma once

#include "model/Result.h"
#include "services/UpdateError.h"

#include <QByteArray>
#include <QString>
#include <QUrl>
#include <functional>

// The network side of update checks. The real implementation is HttpsUpdateTransfer
// (Sorvane/platform/): https only, no redirect to anything less safe.
class UpdateTransferring {
public:
    static constexpr qint64 maximumFeedBytes = 1024 * 1024;

    virtual ~UpdateTransferring() = default;

    // Fetches the feed document, at most maximumFeedBytes. `completion` runs once, later.
    virtual void fetchFeed(const QUrl& url, std::function<void(Result<QByteArray, UpdateError>)> completion) = 0;
    // Writes the file at `url` to `destination` (created with mode 0600, replaced if present), refusing
    // more than `expectedLength` bytes. The file is complete and closed when `completion` runs.
    virtual void download(const QUrl& url, const QString& destination, qint64 expectedLength,
        std::function<void(Status<UpdateError>)> completion)
        = 0;
};
