/*
 * Each sound registers itself in its player's alive list. When destroyed, it moves to the released
 * list with its stop count and whether a finished handler was still set. The player records every
 * load attempt, even for URLs marked unloadable.
 */
#include "support/RecordingSoundPlayer.h"

#include <algorithm>

RecordingSound::RecordingSound(RecordingSoundPlayer& player, QUrl soundUrl)
    : url(std::move(soundUrl))
    , m_player(player)
{
    m_player.alive.push_back(this);
}

RecordingSound::~RecordingSound()
{
    std::erase(m_player.alive, this);
    m_player.released.push_back({ url, stopCount, static_cast<bool>(m_onFinished) });
}

void RecordingSound::finish()
{
    // The handler is taken out before it runs, so a second finish() does nothing, and a handler
    // that destroys this sound leaves no member to be touched afterwards.
    std::function<void()> handler = std::exchange(m_onFinished, {});
    if (handler)
        handler();
}

std::unique_ptr<PlayableSound> RecordingSoundPlayer::load(const QUrl& url)
{
    loads.push_back(url);
    if (unloadable.contains(url))
        return nullptr;
    return std::make_unique<RecordingSound>(*this, url);
}
