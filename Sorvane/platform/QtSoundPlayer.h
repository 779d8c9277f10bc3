#pragma once

#include "services/SoundPlayer.h"

#include <QObject>
#include <QThread>
#include <chrono>
#include <unordered_map>

class QByteArray;
class QtSound;

// Plays WAV files with QSoundEffect on an audio thread of its own, so that starting a sound never holds
// up the main thread. Without an audio device a QSoundEffect never reports its end, so a sound that has
// not ended after `maximumPlayTime` counts as finished. The player must outlive every sound it loaded.
class QtSoundPlayer final : public QObject, public SoundPlayer {
    Q_OBJECT

public:
    // Our alert sounds last under 2 s.
    static constexpr std::chrono::milliseconds defaultMaximumPlayTime { 10000 };
    // Larger files are refused rather than read.
    static constexpr qint64 maximumFileSize = 16 * 1024 * 1024;

    explicit QtSoundPlayer(std::chrono::milliseconds maximumPlayTime = defaultMaximumPlayTime);
    ~QtSoundPlayer() override;

    std::unique_ptr<PlayableSound> load(const QUrl& url) override;

    // A RIFF/WAVE file with a PCM or float format chunk that QSoundEffect can decode.
    static bool isPlayableWave(const QByteArray& data);

private:
    friend class QtSound;

    void startSound(quint64 id, const QUrl& url, float volume);
    void stopSound(quint64 id);
    void forget(quint64 id);
    // Main thread: reports the end to the sound that is still waiting for it.
    void soundFinished(quint64 id);

    std::chrono::milliseconds m_maximumPlayTime;
    QThread m_thread;
    // Lives on the audio thread and owns the QSoundEffects there.
    QObject* m_host { nullptr };
    // Main thread only: the loaded sounds by id.
    std::unordered_map<quint64, QtSound*> m_sounds;
    quint64 m_nextId { 0 };
};
