/*
 * Checks that the update transfer and the crash uploader refuse anything but HTTPS before any
 * network access: an http feed, a file URL download and an http crash upload. Each callback stores
 * its outcome in an optional, so an outcome that never arrives stays empty and fails the checks.
 */
#include "platform/HttpsCrashReportUploader.h"
#include "platform/HttpsUpdateTransfer.h"
#include "support/TestEnvironment.h"

#include <QCoreApplication>
#include <QFile>
#include <gtest/gtest.h>

namespace {

// Only the refusals are checked here: they must hold without any server to talk to.
TEST(HttpsTransfer, refusesEverythingButHttps)
{
    TempXdgDirs dirs;
    HttpsUpdateTransfer transfer;
    HttpsCrashReportUploader uploader;
    std::optional<UpdateError> feedError;
    std::optional<UpdateError> downloadError;
    std::optional<bool> delivered;
    const QString destination = dirs.root() + QStringLiteral("/update.part");

    transfer.fetchFeed(
        QUrl(QStringLiteral("http://updates.sorvane.app/appcast.xml")), [&](Result<QByteArray, UpdateError> result) {
            feedError = result ? std::nullopt : std::optional(result.error());
        });
    transfer.download(QUrl(QStringLiteral("file:///etc/passwd")), destination, 100,
        [&](Status<UpdateError> status) { downloadError = status ? std::nullopt : std::optional(status.error()); });
    uploader.upload(QUrl(QStringLiteral("http://crash.sorvane.app/r")), "{}", [&](bool ok) { delivered = ok; });

    // The event loop is pumped at most ten times in case the refusals are reported asynchronously;
    // the loop stops early once both transfer errors have arrived.
    for (int i = 0; i < 10 && !(feedError && downloadError); ++i)
        QCoreApplication::processEvents();
    EXPECT_EQ(feedError, UpdateError::insecureAddress);
    EXPECT_EQ(downloadError, UpdateError::insecureAddress);
    EXPECT_EQ(delivered, false);
    // A refused download must not create the destination file.
    EXPECT_FALSE(QFile::exists(destination));
}

}
