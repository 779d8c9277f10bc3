#include "platform/QtSoundPlayer.h"

#include <QFile>
#include <QPointer>
#include <QSoundEffect>
#include <QTimer>
#include <QtEndian>

class QtSound final : public PlayableSound {
public:
    QtSound(QtSoundPlayer& player, quint64 id, QUrl url)
        : m_player(player)
        , m_id(id)
        , m_url(std::move(url))
    {
    }

    ~QtSound() override
    {
        m_player.forget(m_id);
        if (m_started)
            m_player.stopSound(m_id);
    }

    void setVolume(float volume) override { m_volume = volume; }
    void setFinishedHandler(std::function<void()> handler) override { m_onFinished = std::move(handler); }

    void start() override
    {
        if (m_started)
            return;
        m_started = true;
        m_player.startSound(m_id, m_url, m_volume);
    }

    void stop() override
    {
        m_onFinished = {};
        if (m_started && !m_ended)
            m_player.stopSound(m_id);
        m_ended = true;
    }

    void finished()
    {
        if (m_ended)
            return;
        m_ended = true;
        // The handler may destroy this sound: take it out first and touch nothing afterwards.
        std::function<void()> handler = std::exchange(m_onFinished, {});
        if (handler)
            handler();
    }

private:
    QtSoundPlayer& m_player;
    quint64 m_id { 0 };
    QUrl m_url;
    float m_volume { 1.0f };
    std::function<void()> m_onFinished;
    bool m_started { false };
    bool m_ended { false };
};

namespace {

// The audio thread's side: one QSoundEffect per started sound, each deleted when it ends or is stopped.
class AudioHost final : public QObject {
public:
    void start(quint64 id, const QUrl& url, float volume, std::chrono::milliseconds maximumPlayTime,
        QPointer<QtSoundPlayer> player, std::function<void(QtSoundPlayer*, quint64)> report)
    {
        auto* effect = new QSoundEffect(this);
        m_effects.emplace(id, effect);
        auto end = [this, id, player, report] {
            if (!release(id))
                return;
            // Queued to the player's thread; a player already gone drops it.
            if (player)
                QMetaObject::invokeMethod(
                    player.data(), [player, id, report] { report(player.data(), id); }, Qt::QueuedConnection);
        };
        connect(effect, &QSoundEffect::playingChanged, this, [effect, end] {
            if (!effect->isPlaying())
                end();
        });
        connect(effect, &QSoundEffect::statusChanged, this, [effect, end] {
            if (effect->status() == QSoundEffect::Error)
                end();
        });
        auto* watchdog = new QTimer(effect);
        watchdog->setSingleShot(true);
        connect(watchdog, &QTimer::timeout, this, end);
        watchdog->start(maximumPlayTime);

        effect->setSource(url);
        effect->setVolume(volume);
        effect->play();
    }

    void stop(quint64 id)
    {
        if (auto found = m_effects.find(id); found != m_effects.end())
            found->second->stop();
        release(id);
    }

    void releaseAll()
    {
        for (auto& [id, effect] : m_effects) {
            effect->disconnect(this);
            delete effect;
        }
        m_effects.clear();
    }

private:
    bool release(quint64 id)
    {
        auto found = m_effects.find(id);
        if (found == m_effects.end())
            return false;
        QSoundEffect* effect = found->second;
        m_effects.erase(found);
        effect->disconnect(this);
        // May be inside one of the effect's own signals.
        effect->deleteLater();
        return true;
    }

    std::unordered_map<quint64, QSoundEffect*> m_effects;
};

QString localPath(const QUrl& url)
{
    if (url.scheme() == QLatin1String("qrc"))
        return u':' + url.path();
    if (url.isLocalFile())
        return url.toLocalFile();
    return {};
}

}

QtSoundPlayer::QtSoundPlayer(std::chrono::milliseconds maximumPlayTime)
    : m_maximumPlayTime(maximumPlayTime)
{
    m_thread.setObjectName(QStringLiteral("Sorvane audio"));
    m_host = new AudioHost;
    m_host->moveToThread(&m_thread);
    m_thread.start();
}

QtSoundPlayer::~QtSoundPlayer()
{
    auto* host = static_cast<AudioHost*>(m_host);
    QMetaObject::invokeMethod(
        host, [host] { host->releaseAll(); }, Qt::BlockingQueuedConnection);
    m_thread.quit();
    m_thread.wait();
    delete host;
}

std::unique_ptr<PlayableSound> QtSoundPlayer::load(const QUrl& url)
{
    const QString path = localPath(url);
    if (path.isEmpty())
        return nullptr;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly) || file.size() > maximumFileSize)
        return nullptr;
    if (!isPlayableWave(file.readAll()))
        return nullptr;
    const quint64 id = ++m_nextId;
    auto sound = std::make_unique<QtSound>(*this, id, url);
    m_sounds.emplace(id, sound.get());
    return sound;
}

void QtSoundPlayer::startSound(quint64 id, const QUrl& url, float volume)
{
    auto* host = static_cast<AudioHost*>(m_host);
    const QPointer<QtSoundPlayer> self(this);
    const std::chrono::milliseconds limit = m_maximumPlayTime;
    QMetaObject::invokeMethod(
        host,
        [host, id, url, volume, limit, self] {
            host->start(id, url, volume, limit, self,
                [](QtSoundPlayer* player, quint64 finishedId) { player->soundFinished(finishedId); });
        },
        Qt::QueuedConnection);
}

void QtSoundPlayer::stopSound(quint64 id)
{
    auto* host = static_cast<AudioHost*>(m_host);
    QMetaObject::invokeMethod(
        host, [host, id] { host->stop(id); }, Qt::QueuedConnection);
}

void QtSoundPlayer::forget(quint64 id)
{
    m_sounds.erase(id);
}

void QtSoundPlayer::soundFinished(quint64 id)
{
    if (auto found = m_sounds.find(id); found != m_sounds.end())
        found->second->finished();
}

bool QtSoundPlayer::isPlayableWave(const QByteArray& data)
{
    const auto* bytes = reinterpret_cast<const uchar*>(data.constData());
    const qsizetype size = data.size();
    if (size < 12 || data.first(4) != "RIFF" || data.sliced(8, 4) != "WAVE")
        return false;
    bool hasFormat = false;
    bool hasData = false;
    qsizetype offset = 12;
    while (offset + 8 <= size) {
        const QByteArray id = data.sliced(offset, 4);
        const quint32 length = qFromLittleEndian<quint32>(bytes + offset + 4);
        const qsizetype body = offset + 8;
        if (id == "fmt ") {
            if (length < 16 || body + 16 > size)
                return false;
            const quint16 format = qFromLittleEndian<quint16>(bytes + body);
            const quint16 channels = qFromLittleEndian<quint16>(bytes + body + 2);
            const quint32 rate = qFromLittleEndian<quint32>(bytes + body + 4);
            const quint16 bits = qFromLittleEndian<quint16>(bytes + body + 14);
            const bool pcm = format == 1 && (bits == 8 || bits == 16 || bits == 24 || bits == 32);
            const bool floating = format == 3 && bits == 32;
            if (!(pcm || floating) || channels < 1 || channels > 2 || rate == 0)
                return false;
            hasFormat = true;
        } else if (id == "data") {
            hasData = hasFormat && length > 0 && body + qsizetype(length) <= size;
            break;
        }
        // Chunks are padded to an even length.
        offset = body + qsizetype(length) + (length & 1);
    }
    return hasFormat && hasData;
}
