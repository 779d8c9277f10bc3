#pragma once

#include "app/NotificationDelivering.h"
#include "model/Date.h"
#include "recovery/NotificationServer.h"
#include "services/NotificationPermissionState.h"
#include "services/UpdateNotifying.h"

#include <QObject>
#include <QPointer>
#include <QStringList>
#include <map>

class Clock;
class InterruptSoundPlaying;
class QMessageBox;

// The program's link to the desktop's notifications: posts a prompt (as a backup of its window, or in
// its place) with "Take a recovery break" and "Later", removes the posted prompts once the prompt is
// settled, routes the user's answer back, and posts the update notification. Only answers about a
// notification it posted and has not settled yet count, so a late or repeated answer does nothing.
// Main thread only.
class NotificationService final : public QObject, public NotificationDelivering, public UpdateNotifying {
    Q_OBJECT

public:
    static constexpr const char* takeBreakAction = "TAKE_BREAK";
    static constexpr const char* laterAction = "LATER";
    static constexpr const char* defaultAction = "default";
    static constexpr const char* recoveryCategory = "x-sorvane.recovery-prompt";
    static constexpr const char* desktopEntry = "com.sorvane.app";
    static constexpr const char* defaultSound = "message-new-instant";
    static constexpr double snoozeSeconds = 900;

    // What one posted notification stands for.
    struct Posted {
        QString identifier; // "recovery-<level>-<UUID>" or "UPDATE_AVAILABLE"
        QVariantMap userInfo; // "recoveryType" and "duration" of a prompt
        // The user chose an action on it; it stays listed only until its answer is settled.
        bool answered { false };
    };

    NotificationService(
        NotificationServer& server, const Clock& clock, InterruptSoundPlaying& alertSound, QObject* parent = nullptr);
    ~NotificationService() override;

    // NotificationDelivering
    void refreshPermissionState(std::function<void()> completion) override;
    void deliverRecoveryPrompt(
        const RecoveryPrompt& prompt, bool criticalSoundEnabled, CriticalAlertSound sound, double volume) override;
    void removeDeliveredRecoveryPrompts() override;
    void setSnoozedUntil(std::optional<Date> until) override { m_snoozedUntil = until; }
    void setActionHandlers(std::function<void()> onTakeBreak, std::function<void()> onLater) override;

    // UpdateNotifying
    void postUpdateAvailableNotification(const QString& version) override;
    void removeUpdateAvailableNotification() override;
    void setUpdateAvailableTapHandler(std::function<void()> handler) override
    {
        m_onUpdateAvailableTap = std::move(handler);
    }
    void refreshPermissionState(std::function<void(NotificationPermissionState)> completion) override;
    // The desktop asks no one: notifications are allowed whenever a server runs.
    void requestAuthorization(std::function<void()> completion) override;

    // There is no notification settings page to open on every desktop: explains instead what is needed.
    void openNotificationSettings();
    static QString notificationHelpText();

    NotificationPermissionState permissionState() const { return m_permissionState; }
    std::optional<Date> snoozedUntil() const { return m_snoozedUntil; }
    const QStringList& deliveredRecoveryPromptIdentifiers() const { return m_deliveredRecoveryPromptIdentifiers; }
    const std::map<uint, Posted>& posted() const { return m_posted; }

    // Servers may render a subset of HTML in the summary and body.
    static QString escapeMarkup(const QString& text);

signals:
    void permissionStateChanged();

private:
    void route(uint id, const QString& actionKey);
    // Takes one posted notification down, once.
    void withdraw(uint id);
    void post(const QString& identifier, const NotificationRequest& request, const QVariantMap& userInfo);
    void setPermissionState(NotificationPermissionState state);

    NotificationServer& m_server;
    const Clock& m_clock;
    InterruptSoundPlaying& m_alertSound;
    NotificationPermissionState m_permissionState { NotificationPermissionState::notDetermined };
    std::function<void()> m_onTakeBreak;
    std::function<void()> m_onLater;
    std::function<void()> m_onUpdateAvailableTap;
    std::optional<Date> m_snoozedUntil;
    QStringList m_deliveredRecoveryPromptIdentifiers;
    // Every posted notification not yet settled, by the server's id.
    std::map<uint, Posted> m_posted;
    // Posted, the server's id not known yet; an identifier removed meanwhile is closed once it comes.
    QStringList m_awaitingId;
    QPointer<QMessageBox> m_help;
};
