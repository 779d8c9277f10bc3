#pragma once

#include "services/InterruptSoundPlaying.h"
#include "services/AlertSoundPreviewing.h"

#include <QString>
#include <QUrl>
#include <memory>
#include <optional>
#include <vector>

class PlayableSound;
class SoundPlayer;

// Plays the application's five alert sounds: for an urgent prompt (play, several may overlap) and from
// the settings (preview, where a new preview cuts off the previous one). Every sound is held until its end
// is reported, so nothing is released while it plays. Main thread only.
class AlertSoundService final : public InterruptSoundPlaying, public AlertSoundPreviewing {
public:
    static constexpr double minimumVolume = 0.1;
    static constexpr double maximumVolume = 1.0;

    // Sounds are looked up as <resourceRoot>/<name>.wav, then <resourceRoot>/Sounds/<name>.wav. The
    // default root is the application's Qt resources. The player must outlive the service.
    explicit AlertSoundService(SoundPlayer& player, QString resourceRoot = QStringLiteral(":"));
    ~AlertSoundService() override;

    AlertSoundService(const AlertSoundService&) = delete;
    AlertSoundService& operator=(const AlertSoundService&) = delete;

    // The file name, without extension, of a sound.
    static QString resourceName(CriticalAlertSound sound);
    // 0.1 when the volume is 0.1 or less (or not a number), 1.0 above 1.0, else the volume itself.
    static float clampedVolume(double volume);

    // The sound's file, or none when neither place has it.
    std::optional<QUrl> url(CriticalAlertSound sound) const;

    // Starts the sound and returns at once; a missing or unreadable file plays nothing.
    void play(CriticalAlertSound sound, double volume) override;
    // Stops the previous preview at once (its end is never reported), then plays this one.
    void preview(CriticalAlertSound sound, double volume) override;

    int activeSoundCount() const { return static_cast<int>(m_activeSounds.size()); }
    bool isPreviewing() const { return m_previewSound != nullptr; }

private:
    std::unique_ptr<PlayableSound> load(CriticalAlertSound sound, double volume);
    void start(PlayableSound& sound);
    void soundFinished(PlayableSound* sound);

    SoundPlayer& m_player;
    QString m_resourceRoot;
    std::unique_ptr<PlayableSound> m_previewSound;
    // Sounds from play() that have not finished yet.
    std::vector<std::unique_ptr<PlayableSound>> m_activeSounds;
};
