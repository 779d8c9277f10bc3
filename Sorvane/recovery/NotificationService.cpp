/*
 * Posts recovery prompts and the update notice through a NotificationServer and maps the server's
 * later answers back to the handlers set on this object. Posting is asynchronous: post records the
 * identifier in m_awaitingId, and the notification goes into m_posted only when the server returns
 * an id and the identifier is still wanted; otherwise it is closed at once. Answers reach route
 * through the listener set in the constructor; route acts only on ids in m_posted and only once
 * for each, and withdraw then takes the notification down. The two remove methods clear both the
 * waiting and the listed entries.
 */
#include "recovery/NotificationService.h"

#include "model/Clock.h"
#include "model/L10n.h"
#include "model/RecoveryPrompt.h"
#include "services/InterruptSoundPlaying.h"

#include <QMessageBox>

namespace {

QString recoveryIdentifier(const RecoveryPrompt& prompt)
{
    // The level with a fresh UUID gives each prompt its own identifier, even among prompts of the
    // same level.
    return QStringLiteral("recovery-%1-%2")
        .arg(int(prompt.level))
        .arg(QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper());
}

}

NotificationService::NotificationService(
    NotificationServer& server, const Clock& clock, InterruptSoundPlaying& alertSound, QObject* parent)
    : QObject(parent)
    , m_server(server)
    , m_clock(clock)
    , m_alertSound(alertSound)
{
    // Every callback holds a QPointer, so an answer that comes after this object is gone does
    // nothing.
    QPointer<NotificationService> self(this);
    m_server.setListener({
        [self](uint id, const QString& actionKey) {
            if (self)
                self->route(id, actionKey);
        },
        [self](uint id) {
            // Gone from the screen: no answer can come for it any more.
            if (self)
                self->m_posted.erase(id);
        },
        [self] {
            // Ids handed out by the earlier server mean nothing now, so every listed entry is
            // dropped without calling closeNotification.
            if (self)
                self->m_posted.clear();
        },
    });
}

NotificationService::~NotificationService()
{
    // The empty listener leaves the server with no callbacks into this object.
    m_server.setListener({});
}

QString NotificationService::escapeMarkup(const QString& text)
{
    QString escaped = text;
    // The ampersand goes first; replacing it after the angle brackets would turn their "&lt;" and
    // "&gt;" into "&amp;lt;" and "&amp;gt;".
    escaped.replace(QLatin1Char('&'), QLatin1String("&amp;"));
    escaped.replace(QLatin1Char('<'), QLatin1String("&lt;"));
    escaped.replace(QLatin1Char('>'), QLatin1String("&gt;"));
    return escaped;
}

void NotificationService::setActionHandlers(std::function<void()> onTakeBreak, std::function<void()> onLater)
{
    m_onTakeBreak = std::move(onTakeBreak);
    m_onLater = std::move(onLater);
}

void NotificationService::refreshPermissionState(std::function<void()> completion)
{
    // Adapts the plain completion to the overload that reports the state, dropping the state.
    refreshPermissionState([completion = std::move(completion)](NotificationPermissionState) {
        if (completion)
            completion();
    });
}

void NotificationService::refreshPermissionState(std::function<void(NotificationPermissionState)> completion)
{
    QPointer<NotificationService> self(this);
    m_server.checkAvailable([self, completion = std::move(completion)](bool available) {
        if (!self)
            return;
        // Availability is the whole permission: a server that runs or can be started means
        // authorized, anything else denied.
        self->setPermissionState(
            available ? NotificationPermissionState::authorized : NotificationPermissionState::denied);
        if (completion)
            completion(self->m_permissionState);
    });
}

void NotificationService::requestAuthorization(std::function<void()> completion)
{
    refreshPermissionState(std::move(completion));
}

void NotificationService::setPermissionState(NotificationPermissionState state)
{
    // The signal fires only on a real change, so repeated checks with the same answer stay quiet.
    if (m_permissionState == state)
        return;
    m_permissionState = state;
    emit permissionStateChanged();
}

void NotificationService::deliverRecoveryPrompt(
    const RecoveryPrompt& prompt, bool criticalSoundEnabled, CriticalAlertSound sound, double volume)
{
    // While snoozed, the prompt is dropped entirely: nothing is posted and no sound plays until
    // the clock reaches m_snoozedUntil.
    if (m_snoozedUntil && m_clock.now() < *m_snoozedUntil)
        return;
    const bool critical = criticalSoundEnabled
        && (prompt.level == RecoveryTriggerLevel::highPriority || prompt.level == RecoveryTriggerLevel::immersive);

    NotificationRequest request;
    request.summary = escapeMarkup(prompt.title);
    request.body = escapeMarkup(prompt.message);
    const QString takeBreak = L10n::text("Take a recovery break", "Take a recovery break");
    // Pairs of key and label: a click on the notification ("default") and TAKE_BREAK share one
    // label, and route sends both to the take-break handler.
    request.actions = { QLatin1String(defaultAction), takeBreak, QLatin1String(takeBreakAction), takeBreak,
        QLatin1String(laterAction), L10n::text("Later", "Later") };
    request.hints = {
        { QStringLiteral("category"), QLatin1String(recoveryCategory) },
        { QStringLiteral("desktop-entry"), QLatin1String(desktopEntry) },
        { QStringLiteral("urgency"), QVariant::fromValue(uchar(critical ? 2 : 1)) },
    };
    // A critical prompt is silent on the desktop's side and plays our own alert sound instead.
    if (critical)
        request.hints.insert(QStringLiteral("suppress-sound"), true);
    else
        request.hints.insert(QStringLiteral("sound-name"), QLatin1String(defaultSound));

    const QString identifier = recoveryIdentifier(prompt);
    // The identifier counts as delivered before the server answers, so
    // removeDeliveredRecoveryPrompts called in between still makes post close the notification
    // when its id arrives.
    m_deliveredRecoveryPromptIdentifiers.append(identifier);
    post(identifier, request,
        { { QStringLiteral("recoveryType"), rawValue(prompt.recoveryType) },
            { QStringLiteral("duration"), prompt.duration } });

    // The alert sound plays whether or not the server posts the notification.
    if (critical)
        m_alertSound.play(sound, volume);
}

void NotificationService::post(
    const QString& identifier, const NotificationRequest& request, const QVariantMap& userInfo)
{
    m_awaitingId.append(identifier);
    QPointer<NotificationService> self(this);
    m_server.notify(request, [self, identifier, userInfo](std::optional<uint> id) {
        if (!self)
            return;
        // removeOne both tests and clears the waiting entry. A prompt is still wanted only if its
        // identifier is also still among the delivered ones; the update notice needs only the
        // waiting entry.
        const bool stillWanted = self->m_awaitingId.removeOne(identifier)
            && (identifier == QLatin1String(updateAvailableIdentifier)
                || self->m_deliveredRecoveryPromptIdentifiers.contains(identifier));
        // No id: the server did not post it, so there is nothing to close or to list.
        if (!id)
            return;
        if (!stillWanted) {
            // Settled before the server answered: take it down now.
            self->m_server.closeNotification(*id);
            return;
        }
        self->m_posted[*id] = Posted { identifier, userInfo };
    });
}

void NotificationService::removeDeliveredRecoveryPrompts()
{
    if (m_deliveredRecoveryPromptIdentifiers.isEmpty())
        return;
    // Emptying the list first makes posts still waiting for these identifiers fail the stillWanted
    // test and close when their ids arrive.
    const QStringList identifiers = std::exchange(m_deliveredRecoveryPromptIdentifiers, {});
    for (auto it = m_posted.begin(); it != m_posted.end();) {
        if (identifiers.contains(it->second.identifier)) {
            m_server.closeNotification(it->first);
            it = m_posted.erase(it);
        } else {
            ++it;
        }
    }
}

void NotificationService::postUpdateAvailableNotification(const QString& version)
{
    // An earlier update notice is taken down before the new one is posted.
    removeUpdateAvailableNotification();
    NotificationRequest request;
    request.summary = escapeMarkup(L10n::text("Update available", "Update available"));
    request.body
        = escapeMarkup(L10n::text("Sorvane %1 is ready to install.", "Sorvane %1 is ready to install.").arg(version));
    // Only a click on the notification itself; route ignores TAKE_BREAK and LATER on the update
    // notice.
    request.actions = { QLatin1String(defaultAction), L10n::text("Update available", "Update available") };
    request.hints = {
        { QStringLiteral("desktop-entry"), QLatin1String(desktopEntry) },
        { QStringLiteral("urgency"), QVariant::fromValue(uchar(1)) },
        { QStringLiteral("sound-name"), QLatin1String(defaultSound) },
    };
    post(QLatin1String(updateAvailableIdentifier), request, {});
}

void NotificationService::removeUpdateAvailableNotification()
{
    // A post still waiting for its id then finds its identifier gone and closes the notification
    // when the id arrives.
    m_awaitingId.removeAll(QLatin1String(updateAvailableIdentifier));
    for (auto it = m_posted.begin(); it != m_posted.end();) {
        if (it->second.identifier == QLatin1String(updateAvailableIdentifier)) {
            m_server.closeNotification(it->first);
            it = m_posted.erase(it);
        } else {
            ++it;
        }
    }
}

void NotificationService::route(uint id, const QString& actionKey)
{
    const auto found = m_posted.find(id);
    if (found == m_posted.end())
        return;
    const bool isUpdate = found->second.identifier == QLatin1String(updateAvailableIdentifier);
    std::function<void()> handler;
    // The update notice answers only to the default click; TAKE_BREAK or LATER on it, or any other
    // key, returns here without marking it answered.
    if (actionKey == QLatin1String(takeBreakAction) && !isUpdate) {
        handler = m_onTakeBreak;
    } else if (actionKey == QLatin1String(laterAction) && !isUpdate) {
        // Later snoozes delivery for 900 seconds from now, so deliverRecoveryPrompt drops prompts
        // until then.
        m_snoozedUntil = m_clock.now() + snoozeSeconds;
        handler = m_onLater;
    } else if (actionKey == QLatin1String(defaultAction)) {
        handler = isUpdate ? m_onUpdateAvailableTap : m_onTakeBreak;
    } else {
        return;
    }
    // Answered once: a second answer about the same notification does nothing. It stays listed while
    // the handler settles the prompt, so that withdrawing the posted prompts takes it down too: a server
    // that keeps a notification after an action would otherwise show live buttons for a settled prompt.
    if (found->second.answered)
        return;
    // The flag is set before the handler runs, so an answer that arrives while it runs is ignored
    // as well.
    found->second.answered = true;
    if (handler)
        handler();
    // Nothing withdrew it (no handler, or no prompt left to settle): it goes on its own.
    withdraw(id);
}

void NotificationService::withdraw(uint id)
{
    const auto found = m_posted.find(id);
    if (found == m_posted.end())
        return;
    // With the identifier gone, removeDeliveredRecoveryPrompts will not look for this notification
    // again.
    m_deliveredRecoveryPromptIdentifiers.removeAll(found->second.identifier);
    m_posted.erase(found);
    m_server.closeNotification(id);
}

QString NotificationService::notificationHelpText()
{
    return L10n::text("notifications.help",
        "Sorvane posts its reminders through your desktop's notification service. If none appear, check that "
        "notifications are turned on for Sorvane in your desktop's settings and that a notification service "
        "is running.");
}

void NotificationService::openNotificationSettings()
{
    // The box deletes itself on close and m_help is a QPointer, so a closed box is built anew and
    // an open one is only brought to the front.
    if (!m_help) {
        m_help = new QMessageBox(QMessageBox::Information, L10n::text("Notifications", "Notifications"),
            notificationHelpText(), QMessageBox::Ok);
        m_help->setAttribute(Qt::WA_DeleteOnClose);
        // Plain text keeps the help from being read as markup.
        m_help->setTextFormat(Qt::PlainText);
        m_help->setModal(false);
    }
    m_help->show();
    m_help->raise();
    m_help->activateWindow();
}
