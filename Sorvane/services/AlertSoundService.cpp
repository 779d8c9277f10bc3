/*
 * Finds alert sound files under a resource root, loads them through the sound player, and keeps
 * each sound alive until its finished handler fires. play adds sounds to an owned list, while
 * preview keeps a single slot that is stopped and replaced. start installs a handler that reports
 * the sound's address, and soundFinished uses that address to find and drop the owner.
 */
#include "services/AlertSoundService.h"

#include "services/SoundPlayer.h"

#include <QFileInfo>
#include <algorithm>
#include <cmath>

AlertSoundService::AlertSoundService(SoundPlayer& player, QString resourceRoot)
    : m_player(player)
    , m_resourceRoot(std::move(resourceRoot))
{
}

AlertSoundService::~AlertSoundService() = default;

QString AlertSoundService::resourceName(CriticalAlertSound sound)
{
    switch (sound) {
    case CriticalAlertSound::clearBell:
        return QStringLiteral("clear-bell");
    case CriticalAlertSound::triTone:
        return QStringLiteral("tri-tone");
    case CriticalAlertSound::uiBeep:
        return QStringLiteral("ui-beep");
    case CriticalAlertSound::achievement:
        return QStringLiteral("achievement");
    case CriticalAlertSound::softMelody:
        return QStringLiteral("soft-melody");
    }
    // Reached only for a value outside the listed cases, such as one cast from an integer.
    return QStringLiteral("clear-bell");
}

float AlertSoundService::clampedVolume(double volume)
{
    // A NaN fails every comparison; it must not reach the audio side.
    if (!(volume > minimumVolume))
        return static_cast<float>(minimumVolume);
    if (volume > maximumVolume)
        return static_cast<float>(maximumVolume);
    return static_cast<float>(volume);
}

std::optional<QUrl> AlertSoundService::url(CriticalAlertSound sound) const
{
    const QString fileName = resourceName(sound) + QStringLiteral(".wav");
    // Candidates are tried in order, and the first existing regular file wins, so a file at the
    // root shadows one under Sounds.
    for (const QString& candidate :
        { m_resourceRoot + u'/' + fileName, m_resourceRoot + QStringLiteral("/Sounds/") + fileName }) {
        const QFileInfo info(candidate);
        if (!info.exists() || !info.isFile())
            continue;
        // Qt resource paths start with a colon; QUrl spells them with the qrc scheme.
        if (candidate.startsWith(u':'))
            return QUrl(QStringLiteral("qrc") + candidate);
        return QUrl::fromLocalFile(info.absoluteFilePath());
    }
    return std::nullopt;
}

std::unique_ptr<PlayableSound> AlertSoundService::load(CriticalAlertSound sound, double volume)
{
    const std::optional<QUrl> location = url(sound);
    if (!location)
        return nullptr;
    // A null from the player means the file could not be loaded; the volume is then left alone and
    // the caller plays nothing.
    std::unique_ptr<PlayableSound> loaded = m_player.load(*location);
    if (loaded)
        loaded->setVolume(clampedVolume(volume));
    return loaded;
}

void AlertSoundService::play(CriticalAlertSound sound, double volume)
{
    std::unique_ptr<PlayableSound> loaded = load(sound, volume);
    if (!loaded)
        return;
    // The reference is taken before the move: the unique_ptr is emptied, but the object it owned
    // stays where it is, now held by the vector.
    PlayableSound& started = *loaded;
    m_activeSounds.push_back(std::move(loaded));
    // The sound is started only after it is stored, so its finished report always finds its owner.
    start(started);
}

void AlertSoundService::preview(CriticalAlertSound sound, double volume)
{
    if (m_previewSound) {
        // The handler is cleared before stopping, so the stopped preview never reaches
        // soundFinished; it is destroyed right here instead.
        m_previewSound->setFinishedHandler({});
        m_previewSound->stop();
        m_previewSound.reset();
    }
    std::unique_ptr<PlayableSound> loaded = load(sound, volume);
    if (!loaded)
        return;
    m_previewSound = std::move(loaded);
    start(*m_previewSound);
}

void AlertSoundService::start(PlayableSound& sound)
{
    // Only the address is captured; it is compared and never dereferenced, so it still works as an
    // identity after the sound is gone.
    PlayableSound* identity = &sound;
    sound.setFinishedHandler([this, identity] { soundFinished(identity); });
    sound.start();
}

void AlertSoundService::soundFinished(PlayableSound* sound)
{
    // The sound may be destroyed below; nothing touches it afterwards.
    std::erase_if(
        m_activeSounds, [sound](const std::unique_ptr<PlayableSound>& entry) { return entry.get() == sound; });
    // A preview is never in the list, so this second check is what releases it; a played sound
    // never matches the preview slot.
    if (m_previewSound.get() == sound)
        m_previewSound.reset();
}
