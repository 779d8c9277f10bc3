#pragma once

#include <QUrl>
#include <functional>
#include <memory>

// One loaded sound, owned by whoever asked for it. Every call comes from the main thread.
class PlayableSound {
public:
    virtual ~PlayableSound() = default;

    // A fraction of full volume, already limited by the caller.
    virtual void setVolume(float volume) = 0;
    // Called once on the main thread when playback ends, normally or not; never after stop() or
    // destruction. The handler may destroy the sound.
    virtual void setFinishedHandler(std::function<void()> handler) = 0;
    // Hands the sound to the audio side and returns at once; never waits for the sound to end.
    virtual void start() = 0;
    virtual void stop() = 0;
};

// Loads sound files for playing. The real implementation plays WAV files through Qt Multimedia
// (Sorvane/platform/QtSoundPlayer); tests use a recording fake.
class SoundPlayer {
public:
    virtual ~SoundPlayer() = default;

    // Reads and checks the file; none when it is missing, unreadable or not a sound the player handles.
    virtual std::unique_ptr<PlayableSound> load(const QUrl& url) = 0;
};
