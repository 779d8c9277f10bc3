#pragma once

#include "model/Result.h"
#include "services/AppcastItem.h"
#include "services/UpdateChecking.h"
#include "services/UpdateConfiguration.h"
#include "services/UpdateError.h"
#include "services/UpdateUserDriving.h"

#include <QObject>
#include <functional>
#include <memory>
#include <optional>

class ApplicationActivating;
class Clock;
class DockVisibilityProviding;
class LauncherBadging;
class TickTimer;
class UpdateNotifying;
class UpdateSignatureVerifying;
class UpdateTransferring;
class UserDefaults;

// The program's updater. Once started it checks the feed every 24 hours of running time, once at start-up
// when the last check is more than a day old, and whenever the user asks. An update found by a check the
// user did not ask for is announced gently: taskbar presence, launcher badge "1" and the
// "UPDATE_AVAILABLE" notification, which runs a user check when clicked.
//
// Installing means: download the file the feed names into the download folder, check its Ed25519
// signature over the whole file against the configured key, and only then keep it (never executable)
// and show the user where it is. The program never opens or runs the file itself; a file that fails
// the check is deleted.
class UpdaterService final : public QObject, public UpdateChecking {
    Q_OBJECT
public:
    static constexpr const char* lastCheckKey = "lastUpdateCheck";
    static constexpr double checkInterval = 86400;

    struct Services {
        const Clock& clock;
        UserDefaults& defaults;
        UpdateTransferring& transfer;
        const UpdateSignatureVerifying& verifier;
        UpdateUserDriving& userDriver;
        UpdateNotifying& notifications;
        LauncherBadging& badge;
        ApplicationActivating& application;
        const DockVisibilityProviding& dockVisibility;
        // Drives the checks of the running program.
        std::unique_ptr<TickTimer> scheduleTimer;
    };

    enum class SessionState {
        idle,
        checking, // the feed is being fetched
        offering, // the user is shown an update
        downloading,
    };

    UpdaterService(UpdateConfiguration configuration, Services services, QObject* parent = nullptr);
    ~UpdaterService() override;

    // This build's feed and key have the required form.
    static bool isUpdateFeedConfigured();

    // Starts once, outside a preview host and only when configured.
    void start() override;
    void checkInBackgroundIfDue() override;
    void checkForUpdates() override;
    bool canCheckForUpdates() const override { return m_started; }

    // The gentle reminder: taskbar presence and activation; for a check the user did not start also
    // the badge and the notification.
    void showUpdateReminder(const AppcastItem& item, bool userInitiated);
    void clearUpdateReminder();
    // As clearUpdateReminder(), then back to the taskbar presence the user chose.
    void finishUpdateSession();
    // Asks for notification permission when it was never decided.
    void prepareNotificationsForScheduledCheck();

    bool isStarted() const { return m_started; }
    SessionState sessionState() const { return m_state; }

    // The name the verified update file is kept under: "Sorvane-<version>-<build>" and the extension
    // of the downloaded file when it is a known package or archive type.
    static QString fileNameFor(const AppcastItem& item);

private:
    void runCheck(bool userInitiated);
    void runScheduledCheck();
    void feedArrived(Result<QByteArray, UpdateError> result);
    void userChose(UpdateUserDriving::Choice choice);
    void downloadFinished(Status<UpdateError> status, const QString& partialPath);
    void failSession(UpdateError error);
    void endSession();
    // Runs `task` on a later turn of the event loop, unless this service is gone by then.
    void post(std::function<void()> task);

    UpdateConfiguration m_configuration;
    Services m_services;
    QByteArray m_publicKey;
    bool m_started { false };
    SessionState m_state { SessionState::idle };
    bool m_userInitiated { false };
    std::optional<AppcastItem> m_offer;
};
