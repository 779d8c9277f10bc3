/*
 * Runs update sessions through a state machine. A session goes from idle to checking when the feed
 * is fetched, to offering when a newer item is found, and to downloading after the user agrees.
 * Any end, failure or "later" returns it to idle. Every asynchronous completion captures a
 * QPointer and is ignored once the service is gone. Each handler also checks m_state, so late or
 * repeated callbacks change nothing. Reminder and activation changes go through post(), so they
 * run on a later event-loop turn after the window calls made in the same step.
 */
#include "services/UpdaterService.h"

#include "services/TickTimer.h"
#include "model/Clock.h"
#include "model/UserDefaults.h"
#include "services/Appcast.h"
#include "services/ApplicationActivating.h"
#include "services/DockVisibilityProviding.h"
#include "services/LauncherBadging.h"
#include "services/PreviewHost.h"
#include "services/UpdateNotifying.h"
#include "services/UpdateSignatureVerifying.h"
#include "services/UpdateTransferring.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPointer>
#include <QUrl>

namespace {

// A coarse timer is fine for a daily check.
constexpr double scheduleTolerance = UpdaterService::checkInterval * 0.05;

// The folder is 0700. The owner needs execute permission to enter it and create files there.
constexpr QFileDevice::Permissions privateFolder
    = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner;
// Readable so the user can install it; never executable.
constexpr QFileDevice::Permissions keptFile = QFileDevice::ReadOwner | QFileDevice::WriteOwner;

}

UpdaterService::UpdaterService(UpdateConfiguration configuration, Services services, QObject* parent)
    : QObject(parent)
    , m_configuration(std::move(configuration))
    , m_services(std::move(services))
{
}

UpdaterService::~UpdaterService() = default;

// Reads the build's settings, not this instance's m_configuration.
bool UpdaterService::isUpdateFeedConfigured()
{
    return UpdateConfiguration::fromBuild().isConfigured();
}

void UpdaterService::start()
{
    // start() is idempotent and never reverses. A preview host or an unconfigured build leaves
    // m_started false, so every check entry point returns early.
    if (m_started || isRunningForPreviews() || !m_configuration.isConfigured())
        return;
    m_started = true;
    // isConfigured() has already proven the key decodes, so value_or never supplies the empty
    // array here.
    m_publicKey = UpdateConfiguration::decodedPublicKey(m_configuration.publicKey).value_or(QByteArray());

    const QPointer<UpdaterService> guard(this);
    // The tolerance is 86400 * 0.05 = 4320 s. QtTickTimer picks a coarse timer once the tolerance
    // reaches 5 % of the interval.
    m_services.scheduleTimer->start(checkInterval, scheduleTolerance, [guard] {
        if (guard)
            guard->runScheduledCheck();
    });
    m_services.notifications.setUpdateAvailableTapHandler([guard] {
        if (guard)
            guard->checkForUpdates();
    });
}

void UpdaterService::checkInBackgroundIfDue()
{
    start();
    if (!m_started)
        return;
    // The time is stored before the check runs, so a failed or silent check still counts as done
    // for the next day.
    const Date now = m_services.clock.now();
    const std::optional<Date> lastCheck = m_services.defaults.dateValue(QLatin1String(lastCheckKey));
    // A last check exactly checkInterval ago is still skipped, because the test uses <=.
    if (lastCheck && now - *lastCheck <= checkInterval)
        return;
    m_services.defaults.setDate(QLatin1String(lastCheckKey), now);
    prepareNotificationsForScheduledCheck();
    runCheck(false);
}

void UpdaterService::checkForUpdates()
{
    start();
    if (!m_started)
        return;
    // Recording the time here keeps checkInBackgroundIfDue() from repeating this check soon after.
    // The check itself runs after the caller returns.
    m_services.defaults.setDate(QLatin1String(lastCheckKey), m_services.clock.now());
    post([this] { runCheck(true); });
}

// Unlike checkInBackgroundIfDue(), this neither reads nor writes lastCheckKey.
void UpdaterService::runScheduledCheck()
{
    prepareNotificationsForScheduledCheck();
    runCheck(false);
}

void UpdaterService::runCheck(bool userInitiated)
{
    // Only one session runs at a time. A background request during an open offer or download is
    // dropped, while a user request brings the window forward.
    switch (m_state) {
    case SessionState::checking:
        // The running check reports to the user once they asked.
        m_userInitiated = m_userInitiated || userInitiated;
        return;
    case SessionState::offering:
    case SessionState::downloading:
        if (userInitiated)
            m_services.userDriver.raise();
        return;
    case SessionState::idle:
        break;
    }
    // A fresh session overwrites the flag merged by any earlier session.
    m_state = SessionState::checking;
    m_userInitiated = userInitiated;
    const QPointer<UpdaterService> guard(this);
    m_services.transfer.fetchFeed(
        QUrl(m_configuration.feedUrl, QUrl::StrictMode), [guard](Result<QByteArray, UpdateError> result) {
            if (guard)
                guard->feedArrived(std::move(result));
        });
}

void UpdaterService::feedArrived(Result<QByteArray, UpdateError> result)
{
    // A result arriving in any other state belongs to no running check and is dropped.
    if (m_state != SessionState::checking)
        return;
    // Back to idle before any early return, so every failure path leaves the service ready for the
    // next check.
    m_state = SessionState::idle;
    if (!result) {
        // Background checks fail silently. Only a user check sees the error.
        if (m_userInitiated)
            m_services.userDriver.showError(result.error());
        return;
    }
    const auto items = Appcast::parse(*result);
    if (!items) {
        if (m_userInitiated)
            m_services.userDriver.showError(UpdateError::malformedFeed);
        return;
    }
    m_offer = Appcast::newestUpdate(*items, m_configuration.currentVersion, m_configuration.currentBuild);
    if (!m_offer) {
        if (m_userInitiated)
            m_services.userDriver.showUpToDate(m_configuration.currentVersion);
        return;
    }

    // The item and flag are copied because the posted task runs later, when m_offer or
    // m_userInitiated may already have changed.
    m_state = SessionState::offering;
    const AppcastItem item = *m_offer;
    const bool userInitiated = m_userInitiated;
    post([this, item, userInitiated] { showUpdateReminder(item, userInitiated); });
    const QPointer<UpdaterService> guard(this);
    m_services.userDriver.showUpdateFound(item, userInitiated, [guard](UpdateUserDriving::Choice choice) {
        if (guard)
            guard->userChose(choice);
    });
}

void UpdaterService::userChose(UpdateUserDriving::Choice choice)
{
    // The choice is ignored unless an offer is still open, so a second reply does nothing.
    if (m_state != SessionState::offering || !m_offer)
        return;
    post([this] { clearUpdateReminder(); });
    if (choice == UpdateUserDriving::Choice::later) {
        endSession();
        return;
    }

    const QString folder = m_configuration.downloadFolder;
    // The folder is created and locked to the owner before anything is written. Failure ends the
    // session with a visible error even when the check was a background one.
    if (!QDir().mkpath(folder) || !QFile::setPermissions(folder, privateFolder)) {
        failSession(UpdateError::fileSystem);
        return;
    }
    m_state = SessionState::downloading;
    m_services.userDriver.showDownloading(*m_offer);
    // The ".part" name keeps an unverified file apart from a kept one until the signature holds.
    const QString partialPath = QDir(folder).filePath(fileNameFor(*m_offer) + QStringLiteral(".part"));
    const QPointer<UpdaterService> guard(this);
    m_services.transfer.download(
        m_offer->url, partialPath, m_offer->length, [guard, partialPath](Status<UpdateError> status) {
            if (guard)
                guard->downloadFinished(std::move(status), partialPath);
            else
                QFile::remove(partialPath);
        });
}

void UpdaterService::downloadFinished(Status<UpdateError> status, const QString& partialPath)
{
    // A download that no longer matches the session is discarded.
    if (m_state != SessionState::downloading || !m_offer) {
        QFile::remove(partialPath);
        return;
    }
    const AppcastItem item = *m_offer;
    const auto reject = [&](UpdateError error) {
        QFile::remove(partialPath);
        failSession(error);
    };
    if (!status)
        return reject(status.error());
    // Nothing about the file is trusted, not even its name, before the signature holds.
    if (QFileInfo(partialPath).size() != item.length)
        return reject(UpdateError::sizeMismatch);
    if (!m_services.verifier.verifyFile(partialPath, item.signature, m_publicKey))
        return reject(UpdateError::badSignature);

    QDir folder(m_configuration.downloadFolder);
    const QString keptPath = folder.filePath(fileNameFor(item));
    // Older updates are superseded by this one.
    const QStringList kept = folder.entryList(QDir::Files | QDir::NoSymLinks);
    for (const QString& name : kept) {
        if (folder.filePath(name) != partialPath)
            folder.remove(name);
    }
    // The kept file gets mode 0600. A failed rename or permission change deletes the partial file
    // and reports fileSystem.
    if (!QFile::rename(partialPath, keptPath) || !QFile::setPermissions(keptPath, keptFile))
        return reject(UpdateError::fileSystem);

    m_services.userDriver.showUpdateReady(item, keptPath);
    endSession();
}

void UpdaterService::failSession(UpdateError error)
{
    // Shown whatever started the session, because failures here follow a choice the user made.
    m_services.userDriver.showError(error);
    endSession();
}

void UpdaterService::endSession()
{
    m_state = SessionState::idle;
    m_offer.reset();
    // The taskbar and badge reset happens on a later turn, after the current window calls.
    post([this] { finishUpdateSession(); });
}

void UpdaterService::showUpdateReminder(const AppcastItem& item, bool userInitiated)
{
    // Even a user check brings the program into the taskbar and to the front so the offer window
    // is visible.
    m_services.application.setActivationPolicy(ActivationPolicy::regular);
    m_services.application.activateIgnoringOtherApps();
    // The user's own check shows the offer in its window; no reminder is needed.
    if (userInitiated)
        return;
    m_services.badge.setBadgeLabel(QStringLiteral("1"));
    m_services.notifications.postUpdateAvailableNotification(item.version);
}

void UpdaterService::clearUpdateReminder()
{
    // An empty label removes the badge.
    m_services.badge.setBadgeLabel(QString());
    m_services.notifications.removeUpdateAvailableNotification();
}

void UpdaterService::finishUpdateSession()
{
    clearUpdateReminder();
    // Accessory is used when the dock preference says not to show, so the program leaves the
    // taskbar again.
    m_services.application.setActivationPolicy(
        m_services.dockVisibility.shouldShowInDock() ? ActivationPolicy::regular : ActivationPolicy::accessory);
}

void UpdaterService::prepareNotificationsForScheduledCheck()
{
    const QPointer<UpdaterService> guard(this);
    m_services.notifications.refreshPermissionState([guard](NotificationPermissionState state) {
        // The user is asked only when no decision exists yet. A granted or denied permission is
        // left alone.
        if (!guard || state != NotificationPermissionState::notDetermined)
            return;
        guard->m_services.notifications.requestAuthorization([guard] {
            if (guard)
                guard->m_services.notifications.refreshPermissionState([](NotificationPermissionState) {});
        });
    });
}

QString UpdaterService::fileNameFor(const AppcastItem& item)
{
    // The first match in this order wins, and the match is case-sensitive. An unknown extension
    // yields a name with none.
    static const char* const knownSuffixes[]
        = { ".tar.gz", ".tar.xz", ".tar.zst", ".tar.bz2", ".AppImage", ".deb", ".rpm", ".flatpak", ".zip" };
    const QString remoteName = item.url.fileName();
    QString suffix;
    for (const char* known : knownSuffixes) {
        if (remoteName.endsWith(QLatin1String(known))) {
            suffix = QLatin1String(known);
            break;
        }
    }
    // Version and build passed the feed's strict pattern, so the name holds no path separator.
    return QStringLiteral("Sorvane-") + item.version + QLatin1Char('-') + item.build + suffix;
}

void UpdaterService::post(std::function<void()> task)
{
    // Using this as the context object makes Qt drop the queued task if the service is destroyed
    // first, which is why tasks may capture a raw this.
    QMetaObject::invokeMethod(this, std::move(task), Qt::QueuedConnection);
}
