/*
 * Declares recording implementations of the update service's platform side and the crash reporter.
 * Transfers hold their completions until the test answers them. The verifier, user driver,
 * notifications, launcher badge, uploader and client log their arguments in public lists and
 * counters that tests read directly. The valid and delivers flags decide the verification and
 * upload outcomes.
 */
#pragma once

#include "services/CrashReportUploading.h"
#include "services/CrashReportingClient.h"
#include "services/LauncherBadging.h"
#include "services/UpdateNotifying.h"
#include "services/UpdateSignatureVerifying.h"
#include "services/UpdateTransferring.h"
#include "services/UpdateUserDriving.h"

#include <QStringList>
#include <functional>
#include <optional>
#include <vector>

// Stand-ins for the update service's and the crash reporter's platform side. Requests are held until
// the test answers them.

class FakeUpdateTransfer final : public UpdateTransferring {
public:
    // One queued download: the source, the destination, the expected length, kept only for the
    // test to inspect, and the completion that completeDownload calls.
    struct Download {
        QUrl url;
        QString destination;
        qint64 expectedLength;
        std::function<void(Status<UpdateError>)> completion;
    };

    void fetchFeed(const QUrl& url, std::function<void(Result<QByteArray, UpdateError>)> completion) override;
    void download(const QUrl& url, const QString& destination, qint64 expectedLength,
        std::function<void(Status<UpdateError>)> completion) override;

    // Answers the oldest open feed request.
    void answerFeed(Result<QByteArray, UpdateError> result);
    // Writes `contents` to the oldest open download's destination and reports success.
    void completeDownload(const QByteArray& contents);

    // Every feed URL asked for, in order, including requests already answered; pendingFeeds holds
    // only the open ones.
    QList<QUrl> feedRequests;
    std::vector<std::function<void(Result<QByteArray, UpdateError>)>> pendingFeeds;
    // Open downloads, oldest first; completeDownload removes the front one.
    std::vector<Download> downloads;
};

class FakeSignatureVerifier final : public UpdateSignatureVerifying {
public:
    bool verifyFile(const QString& path, const QByteArray& signature, const QByteArray& publicKey) const override;

    // What every verifyFile call answers, whatever the path, signature or key.
    bool valid { true };
    // These are mutable because verifyFile is const yet records each call.
    mutable QStringList verifiedPaths;
    mutable QByteArray lastPublicKey;
};

class FakeUpdateUserDriver final : public UpdateUserDriving {
public:
    void showUpdateFound(const AppcastItem& item, bool userInitiated, std::function<void(Choice)> reply) override;
    void raise() override { ++raiseCount; }
    void showUpToDate(const QString& currentVersion) override { upToDate << currentVersion; }
    void showError(UpdateError error) override { errors.push_back(error); }
    void showDownloading(const AppcastItem&) override { ++downloadingCount; }
    void showUpdateReady(const AppcastItem&, const QString& path) override { readyPaths << path; }

    struct Offer {
        QString version;
        bool userInitiated;
    };
    std::vector<Offer> offers;
    // The reply of the latest offer, for the test to call with the user's choice.
    std::function<void(Choice)> reply;
    int raiseCount { 0 };
    QStringList upToDate;
    std::vector<UpdateError> errors;
    int downloadingCount { 0 };
    QStringList readyPaths;
};

class FakeUpdateNotifications final : public UpdateNotifying {
public:
    void postUpdateAvailableNotification(const QString& version) override { posted << version; }
    void removeUpdateAvailableNotification() override { ++removeCount; }
    // The test triggers a tap by calling the stored tapHandler.
    void setUpdateAvailableTapHandler(std::function<void()> handler) override { tapHandler = std::move(handler); }
    void refreshPermissionState(std::function<void(NotificationPermissionState)> completion) override;
    void requestAuthorization(std::function<void()> completion) override;

    QStringList posted;
    int removeCount { 0 };
    std::function<void()> tapHandler;
    // Handed to the completion of refreshPermissionState, synchronously.
    NotificationPermissionState state { NotificationPermissionState::notDetermined };
    int refreshCount { 0 };
    int authorizationRequests { 0 };
};

class FakeLauncherBadge final : public LauncherBadging {
public:
    void setBadgeLabel(const QString& label) override { labels << label; }

    QStringList labels;
};

class FakeCrashReportUploader final : public CrashReportUploading {
public:
    void upload(const QUrl& address, const QByteArray& jsonBody, std::function<void(bool)> completion) override;

    // The result passed to every upload completion; the address and body are logged before it is
    // passed.
    bool delivers { true };
    QList<QUrl> addresses;
    QList<QByteArray> bodies;
};

class FakeCrashReportingClient final : public CrashReportingClient {
public:
    // Each start's options are copied in, in call order.
    void start(const CrashReportOptions& options) override { starts.push_back(options); }

    std::vector<CrashReportOptions> starts;
};
