#pragma once

#include "services/SoundPlayer.h"

#include <QSet>
#include <QUrl>
#include <vector>

class RecordingSoundPlayer;

// A sound that only records what it was told; the test ends it by hand.
class RecordingSound final : public PlayableSound {
public:
    RecordingSound(RecordingSoundPlayer& player, QUrl url);
    ~RecordingSound() override;

    void setVolume(float value) override { volume = value; }
    void setFinishedHandler(std::function<void()> handler) override { m_onFinished = std::move(handler); }
    void start() override { ++startCount; }
    void stop() override { ++stopCount; }

    bool hasFinishedHandler() const { return static_cast<bool>(m_onFinished); }
    // Reports the end as the audio side would; the sound may be gone afterwards.
    void finish();

    QUrl url;
    float volume { -1.0f };
    int startCount { 0 };
    int stopCount { 0 };

private:
    RecordingSoundPlayer& m_player;
    std::function<void()> m_onFinished;
};

// Hands out RecordingSounds and keeps track of which are still alive.
class RecordingSoundPlayer final : public SoundPlayer {
public:
    std::unique_ptr<PlayableSound> load(const QUrl& url) override;

    // Loads of these files fail, as for an unreadable or broken file.
    QSet<QUrl> unloadable;
    std::vector<QUrl> loads;
    // Sounds not yet destroyed, in load order.
    std::vector<RecordingSound*> alive;
    // What each released sound had been told, in release order.
    struct Released {
        QUrl url;
        int stopCount;
        bool hadFinishedHandler;
    };
    std::vector<Released> released;
};
