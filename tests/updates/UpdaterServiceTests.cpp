/*
 * Drives UpdaterService through fakes for transfer, signature checks, user prompts, notifications,
 * badge, application and dock, plus a manual clock and a hand-fired timer, so nothing happens
 * until a test triggers it. The fakes stay fixture members, so tests read back what the service
 * did to them. The fixture can rebuild the service with a different public key and keeps a raw
 * pointer to the timer it hands over. Tests cover when checks may run, how background and user
 * checks differ in what they show, notification permission handling, and how downloads are
 * verified, kept or deleted. User checks are queued, so tests pump the event loop with
 * processQueued before they expect a feed request.
 */
#include "model/UserDefaults.h"
#include "services/UpdaterService.h"
#include "support/FakeAppServices.h"
#include "support/FakeUpdatePlatform.h"
#include "support/ManualClock.h"
#include "support/ScopedEnvironmentVariable.h"
#include "support/TestEnvironment.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

namespace {

// Payload served as the downloaded update. It is a shell script so the download test can confirm
// that the kept copy gets no execute permission.
const QByteArray updateFile = QByteArrayLiteral("#!/bin/sh\necho an update that must never run\n");

// Builds a one-item feed with the given version, build 7, an enclosure URL built from the version,
// the declared length and a base64 signature. The length must equal the payload size for a
// download to pass the size check, as the truncated case shows.
QByteArray feedOffering(const char* version, qint64 length)
{
    return "<rss version=\"2.0\"><channel><item><version>" + QByteArray(version)
        + "</version><build>7</build><enclosure url=\"https://updates.sorvane.app/Sorvane-" + QByteArray(version)
        + ".tar.gz\" length=\"" + QByteArray::number(length) + "\" signature=\"" + QByteArray(64, 's').toBase64()
        + "\"/></item></channel></rss>";
}

// Pumps the event loop twice so that work posted while the first pass runs also completes before
// the test inspects results.
void processQueued()
{
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
}

class UpdaterServiceTest : public ::testing::Test {
protected:
    // Each test starts with a key of 32 'k' bytes in base64. The download test expects the
    // verifier to receive those 32 bytes decoded.
    UpdaterServiceTest() { makeService(QString::fromLatin1(QByteArray(32, 'k').toBase64())); }

    void makeService(const QString& publicKey)
    {
        // Destroys the old service before the replacement is built on the same fakes and defaults.
        service.reset();
        auto timer = std::make_unique<FakeTickTimer>();
        // The service takes ownership of the timer. This pointer is only valid while that service
        // lives, which is why it is refreshed on every rebuild.
        scheduleTimer = timer.get();
        // Feed URL, public key, current version 1.0.0, build 1, and a cache directory under the
        // temporary root where downloads are written.
        UpdateConfiguration configuration { QStringLiteral("https://updates.sorvane.app/appcast.xml"), publicKey,
            QStringLiteral("1.0.0"), QStringLiteral("1"), xdg.root() + QStringLiteral("/cache/updates") };
        service = std::make_unique<UpdaterService>(configuration,
            UpdaterService::Services { clock, defaults, transfer, verifier, userDriver, notifications, badge,
                application, dockVisibility, std::move(timer) });
    }

    // Runs a background check that finds version 2.0.0, leaving the offer open.
    void offerUpdateInBackground()
    {
        // The defaults start empty, so the check is due and sends one feed request.
        service->checkInBackgroundIfDue();
        transfer.answerFeed(feedOffering("2.0.0", updateFile.size()));
        processQueued();
    }

    // Temporary config and cache roots keep the defaults file and downloads out of real user
    // directories.
    TempXdgDirs xdg;
    // Clears the preview variable for every test, because the service stays off while it is set.
    ScopedEnvironmentVariable noPreviews { "XCODE_RUNNING_FOR_PREVIEWS", nullptr };
    // Time moves only through advance, so stored last-check dates can be compared exactly.
    ManualClock clock { Date::fromReference(800'000'000) };
    UserDefaults defaults { xdg.configHome() + QStringLiteral("/defaults.ini") };
    FakeUpdateTransfer transfer;
    FakeSignatureVerifier verifier;
    FakeUpdateUserDriver userDriver;
    FakeUpdateNotifications notifications;
    FakeLauncherBadge badge;
    FakeApplication application;
    FakeDockVisibility dockVisibility;
    FakeTickTimer* scheduleTimer { nullptr };
    std::unique_ptr<UpdaterService> service;
};

TEST_F(UpdaterServiceTest, staysOffWithoutConfigurationOrInAPreviewHost)
{
    // While the key is still the unconfigured text, start and both kinds of check do nothing.
    // There is no feed request, no stored date and no tap handler.
    makeService(QStringLiteral("REPLACE_WITH_BASE64_ED25519_PUBLIC_KEY"));
    service->start();
    service->checkInBackgroundIfDue();
    service->checkForUpdates();
    processQueued();
    EXPECT_FALSE(service->isStarted());
    EXPECT_TRUE(transfer.feedRequests.isEmpty());
    EXPECT_FALSE(defaults.contains(QLatin1String(UpdaterService::lastCheckKey)));
    EXPECT_FALSE(notifications.tapHandler);

    makeService(QString::fromLatin1(QByteArray(32, 'k').toBase64()));
    {
        // While this variable is set, even a user check leaves the service off. The scoped object
        // unsets it again when the block ends.
        ScopedEnvironmentVariable preview("XCODE_RUNNING_FOR_PREVIEWS", "1");
        service->checkForUpdates();
        EXPECT_FALSE(service->isStarted());
    }
    // A second start is ignored: only one timer schedule exists, at 86400 seconds.
    service->start();
    service->start();
    EXPECT_TRUE(service->isStarted());
    ASSERT_EQ(scheduleTimer->schedules.size(), 1u);
    EXPECT_EQ(scheduleTimer->schedules[0].interval, 86400);
    EXPECT_TRUE(notifications.tapHandler);
}

// The boundary is strict. A check runs only when the last one is more than 86400 seconds old, so
// exactly a day is not enough.
TEST_F(UpdaterServiceTest, backgroundCheckRunsOnlyWhenTheLastIsMoreThanADayOld)
{
    struct Case {
        const char* name;
        std::optional<double> lastCheckAge;
        bool checks;
    };
    const Case cases[] = {
        { "never checked", std::nullopt, true },
        { "23 hours", 23 * 3600.0, false },
        { "exactly a day", 86400.0, false },
        { "a day and a second", 86401.0, true },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The service is new for each case, but the defaults are shared, so the last-check key is
        // rewritten below for each case.
        makeService(QString::fromLatin1(QByteArray(32, 'k').toBase64()));
        transfer.feedRequests.clear();
        transfer.pendingFeeds.clear();
        // For "a day and a second", lastCheck is now minus 86401, just past the limit.
        const Date lastCheck = clock.now() - c.lastCheckAge.value_or(0);
        if (c.lastCheckAge)
            defaults.setDate(QLatin1String(UpdaterService::lastCheckKey), lastCheck);
        else
            defaults.remove(QLatin1String(UpdaterService::lastCheckKey));

        service->checkInBackgroundIfDue();

        EXPECT_EQ(transfer.feedRequests.size(), c.checks ? 1 : 0);
        const auto stored = defaults.dateValue(QLatin1String(UpdaterService::lastCheckKey));
        // A check stamps the current time as soon as it starts, even though no feed answer is
        // given.
        if (c.checks)
            EXPECT_EQ(stored, clock.now());
        else
            EXPECT_EQ(stored, lastCheck);
    }
    // A value of another type counts as never checked.
    defaults.setString(QLatin1String(UpdaterService::lastCheckKey), QStringLiteral("yesterday"));
    makeService(QString::fromLatin1(QByteArray(32, 'k').toBase64()));
    service->checkInBackgroundIfDue();
    // The count is 2 because the last loop case already added one request, and feedRequests is
    // cleared only at the start of each case.
    EXPECT_EQ(transfer.feedRequests.size(), 2);
}

TEST_F(UpdaterServiceTest, backgroundUpdateShowsTheReminderAndTheNotificationClickRunsAUserCheck)
{
    // A background offer switches the application to a regular policy, activates it, badges "1"
    // and posts a notification naming the version.
    offerUpdateInBackground();

    ASSERT_EQ(userDriver.offers.size(), 1u);
    EXPECT_FALSE(userDriver.offers[0].userInitiated);
    EXPECT_EQ(application.policies, std::vector<ActivationPolicy> { ActivationPolicy::regular });
    EXPECT_EQ(application.activateCount, 1);
    EXPECT_EQ(badge.labels, QStringList { QStringLiteral("1") });
    EXPECT_EQ(notifications.posted, QStringList { QStringLiteral("2.0.0") });

    // Clicking the notification while the offer is open brings it forward.
    clock.advance(60);
    notifications.tapHandler();
    processQueued();
    EXPECT_EQ(userDriver.raiseCount, 1);
    EXPECT_EQ(defaults.dateValue(QLatin1String(UpdaterService::lastCheckKey)), clock.now());

    // "Later": the reminder goes, and the taskbar presence follows the user's choice again.
    dockVisibility.showInDock = false;
    userDriver.reply(UpdateUserDriving::Choice::later);
    processQueued();
    EXPECT_EQ(badge.labels.last(), QString());
    EXPECT_GE(notifications.removeCount, 1);
    EXPECT_EQ(application.policies.back(), ActivationPolicy::accessory);
    EXPECT_EQ(service->sessionState(), UpdaterService::SessionState::idle);
}

TEST_F(UpdaterServiceTest, userCheckShowsItsOwnWindowsWithoutBadgeOrNotification)
{
    service->checkForUpdates();
    service->checkForUpdates();
    EXPECT_TRUE(transfer.feedRequests.isEmpty()) << "user checks are queued, not run at once";
    processQueued();
    // Two queued user checks share one feed request.
    ASSERT_EQ(transfer.feedRequests.size(), 1);

    // The length does not matter here because nothing is downloaded.
    transfer.answerFeed(feedOffering("2.0.0", 10));
    processQueued();
    ASSERT_EQ(userDriver.offers.size(), 1u);
    EXPECT_TRUE(userDriver.offers[0].userInitiated);
    EXPECT_EQ(application.activateCount, 1);
    EXPECT_TRUE(badge.labels.isEmpty());
    EXPECT_TRUE(notifications.posted.isEmpty());
    userDriver.reply(UpdateUserDriving::Choice::later);

    // Nothing newer, and a failure: both reported only because the user asked.
    service->checkForUpdates();
    processQueued();
    transfer.answerFeed(feedOffering("0.9.0", 10));
    EXPECT_EQ(userDriver.upToDate, QStringList { QStringLiteral("1.0.0") });
    service->checkForUpdates();
    processQueued();
    // A body that is not a feed is reported as malformedFeed, while a transfer failure is reported
    // as network.
    transfer.answerFeed(QByteArrayLiteral("<html>captive portal</html>"));
    service->checkForUpdates();
    processQueued();
    transfer.answerFeed(UpdateError::network);
    EXPECT_EQ(userDriver.errors, (std::vector<UpdateError> { UpdateError::malformedFeed, UpdateError::network }));

    // The same outcomes of a background check stay silent.
    clock.advance(2 * 86400);
    service->checkInBackgroundIfDue();
    transfer.answerFeed(UpdateError::network);
    EXPECT_EQ(userDriver.errors.size(), 2u);
}

TEST_F(UpdaterServiceTest, scheduledCheckAsksForNotificationPermissionOnlyWhenUndecided)
{
    // A check fired by the timer leaves the last-check key absent before it is answered, unlike
    // checkInBackgroundIfDue.
    service->start();
    notifications.state = NotificationPermissionState::authorized;
    scheduleTimer->fire();
    EXPECT_EQ(notifications.authorizationRequests, 0);
    EXPECT_EQ(transfer.feedRequests.size(), 1);
    EXPECT_FALSE(defaults.contains(QLatin1String(UpdaterService::lastCheckKey)));
    // Each tick's feed is answered with an older version so that check finishes before the next
    // tick.
    transfer.answerFeed(feedOffering("0.9.0", 10));

    notifications.state = NotificationPermissionState::denied;
    scheduleTimer->fire();
    EXPECT_EQ(notifications.authorizationRequests, 0);
    transfer.answerFeed(feedOffering("0.9.0", 10));

    notifications.state = NotificationPermissionState::notDetermined;
    const int refreshesBefore = notifications.refreshCount;
    scheduleTimer->fire();
    EXPECT_EQ(notifications.authorizationRequests, 1);
    // Permission is read once before asking and once more after the request.
    EXPECT_EQ(notifications.refreshCount, refreshesBefore + 2) << "read again after asking";
}

TEST_F(UpdaterServiceTest, downloadedUpdateIsKeptOnlyAfterItsSignatureHolds)
{
    // Choosing download fetches the enclosure into a .part file, with the length taken from the
    // feed.
    offerUpdateInBackground();
    userDriver.reply(UpdateUserDriving::Choice::download);
    ASSERT_EQ(transfer.downloads.size(), 1u);
    EXPECT_EQ(transfer.downloads[0].url, QUrl(QStringLiteral("https://updates.sorvane.app/Sorvane-2.0.0.tar.gz")));
    EXPECT_EQ(transfer.downloads[0].expectedLength, updateFile.size());
    const QString partial = transfer.downloads[0].destination;
    EXPECT_TRUE(partial.endsWith(QLatin1String(".part")));

    transfer.completeDownload(updateFile);
    processQueued();

    // The partial file is verified with the decoded key, then moved to a name built from version
    // and build.
    ASSERT_EQ(verifier.verifiedPaths, QStringList { partial });
    EXPECT_EQ(verifier.lastPublicKey, QByteArray(32, 'k'));
    const QString kept = xdg.root() + QStringLiteral("/cache/updates/Sorvane-2.0.0-7.tar.gz");
    EXPECT_EQ(userDriver.readyPaths, QStringList { kept });
    EXPECT_FALSE(QFile::exists(partial));
    QFile file(kept);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), updateFile);
    // The kept file must carry no execute bit for owner, group or others.
    EXPECT_FALSE(
        QFileInfo(kept).permissions() & (QFileDevice::ExeOwner | QFileDevice::ExeGroup | QFileDevice::ExeOther));
    EXPECT_EQ(application.policies.back(), ActivationPolicy::regular);
    EXPECT_EQ(service->sessionState(), UpdaterService::SessionState::idle);
}

TEST_F(UpdaterServiceTest, rejectedDownloadsAreDeletedAndReported)
{
    struct Case {
        const char* name;
        QByteArray contents;
        bool signatureValid;
        UpdateError error;
    };
    const Case cases[] = {
        { "bad signature", updateFile, false, UpdateError::badSignature },
        { "truncated", updateFile.chopped(1), true, UpdateError::sizeMismatch },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each pass advances two days so the background check is due again, and clears the errors
        // from the previous case.
        clock.advance(2 * 86400);
        userDriver.errors.clear();
        verifier.valid = c.signatureValid;
        offerUpdateInBackground();
        userDriver.reply(UpdateUserDriving::Choice::download);
        ASSERT_EQ(transfer.downloads.size(), 1u);
        transfer.completeDownload(c.contents);
        processQueued();
        EXPECT_EQ(userDriver.errors, std::vector<UpdateError> { c.error });
        EXPECT_TRUE(userDriver.readyPaths.isEmpty());
        // The cache directory must be empty, so the rejected .part file is removed, not only left
        // unreported.
        EXPECT_TRUE(QDir(xdg.root() + QStringLiteral("/cache/updates")).isEmpty());
        EXPECT_EQ(service->sessionState(), UpdaterService::SessionState::idle);
    }
}

TEST_F(UpdaterServiceTest, keptFileNameNeverComesFromTheServer)
{
    // fileNameFor builds the name from version and build and takes only the file extension from
    // the URL path. The encoded "../" segments therefore cannot steer where the file goes.
    AppcastItem item;
    item.version = QStringLiteral("2.1.0-rc.1");
    item.build = QStringLiteral("9");
    item.url = QUrl(QStringLiteral("https://u.sorvane.app/x/..%2F..%2Fevil.AppImage"));
    EXPECT_EQ(UpdaterService::fileNameFor(item), QStringLiteral("Sorvane-2.1.0-rc.1-9.AppImage"));
    // The URL path has no extension, and the query is ignored, so the name carries none.
    item.url = QUrl(QStringLiteral("https://u.sorvane.app/download?file=a.sh"));
    EXPECT_EQ(UpdaterService::fileNameFor(item), QStringLiteral("Sorvane-2.1.0-rc.1-9"));
}

}
