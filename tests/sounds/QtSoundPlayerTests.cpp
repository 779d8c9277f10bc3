/*
 * Tests QtSoundPlayer, which turns sound URLs into PlayableSound objects, together with the WAV
 * files bundled under :/Sounds. wave builds a canonical little-endian RIFF/WAVE file with a
 * 16-byte fmt chunk and an optional data chunk of silence, and its variants feed the table for
 * isPlayableWave. Loading is checked for resource, local, missing, non-wave and remote URLs. The
 * end-report tests run Qt's event loop in real time and wait past the duration given to each
 * player's constructor, to show that a started sound reports its end exactly once and that a
 * stopped or released sound reports nothing.
 */
#include "platform/QtSoundPlayer.h"
#include "services/AlertSoundService.h"

#include <QFile>
#include <QSoundEffect>
#include <QTemporaryDir>
#include <QTest>
#include <gmock/gmock.h>

using namespace std::chrono_literals;

namespace {

constexpr CriticalAlertSound allSounds[] = { CriticalAlertSound::clearBell, CriticalAlertSound::triTone,
    CriticalAlertSound::uiBeep, CriticalAlertSound::achievement, CriticalAlertSound::softMelody };

// Returns an empty array when the resource is missing, which the test's ASSERT_FALSE then catches.
QByteArray bundled(CriticalAlertSound sound)
{
    QFile file(QStringLiteral(":/Sounds/") + AlertSoundService::resourceName(sound) + QStringLiteral(".wav"));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A minimal WAV: the given format tag and bit depth, a few silent samples.
QByteArray wave(quint16 format = 1, quint16 bits = 16, quint16 channels = 1, bool withData = true)
{
    // Little-endian, as RIFF requires: the low byte comes first.
    auto le16 = [](quint16 v) {
        QByteArray bytes(2, '\0');
        bytes[0] = char(v & 0xff);
        bytes[1] = char(v >> 8);
        return bytes;
    };
    // A 32-bit value written as two 16-bit halves, low half first.
    auto le32 = [&](quint32 v) { return le16(quint16(v & 0xffff)) + le16(quint16(v >> 16)); };
    const QByteArray samples(64, '\0');
    // The fmt fields are: chunk size 16, format tag, channels, rate 44100, byte rate and block
    // align, then bits. With the defaults, the byte rate is 44100 × 1 × 16 / 8 = 88200 and the
    // block align is 2.
    QByteArray body = "WAVEfmt " + le32(16) + le16(format) + le16(channels) + le32(44100)
        + le32(44100u * channels * bits / 8) + le16(quint16(channels * bits / 8)) + le16(bits);
    if (withData)
        body += "data" + le32(quint32(samples.size())) + samples;
    // The RIFF size counts everything after the size field. The default body is 4 + 24 + 72 = 100
    // bytes, so the whole file is 108 bytes.
    return "RIFF" + le32(quint32(body.size())) + body;
}

// Returns a local-file URL for the written file so it can go straight to load().
QUrl writeFile(const QTemporaryDir& dir, const QString& name, const QByteArray& data)
{
    QFile file(dir.filePath(name));
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(data);
    return QUrl::fromLocalFile(file.fileName());
}

}

TEST(BundledSounds, AreShortMonoPcmWaves)
{
    for (CriticalAlertSound sound : allSounds) {
        SCOPED_TRACE(AlertSoundService::resourceName(sound).toStdString());
        const QByteArray data = bundled(sound);
        ASSERT_FALSE(data.isEmpty());
        EXPECT_TRUE(QtSoundPlayer::isPlayableWave(data));
        // 44-byte header, 44.1 kHz 16-bit mono, under 2 s.
        EXPECT_EQ(data.mid(22, 2), QByteArray("\x01\x00", 2));
        // Two seconds of 16-bit mono at 44.1 kHz is 2 × 44100 × 2 = 176400 bytes of samples after
        // the header.
        EXPECT_LT(data.size() - 44, 2 * 44100 * 2);
    }
}

TEST(BundledSounds, TheServiceFindsEachInTheResources)
{
    QtSoundPlayer player;
    // Built without a folder, the service resolves every sound to its qrc resource URL.
    AlertSoundService service(player);
    for (CriticalAlertSound sound : allSounds) {
        const QString name = AlertSoundService::resourceName(sound);
        EXPECT_EQ(service.url(sound), QUrl(QStringLiteral("qrc:/Sounds/") + name + QStringLiteral(".wav")));
    }
}

// QSoundEffect decodes without an audio device, so loading reaches Ready even headless.
TEST(BundledSounds, QSoundEffectLoadsEachToReady)
{
    std::vector<std::unique_ptr<QSoundEffect>> effects;
    for (CriticalAlertSound sound : allSounds) {
        auto effect = std::make_unique<QSoundEffect>();
        effect->setSource(QUrl(QStringLiteral("qrc:/Sounds/") + AlertSoundService::resourceName(sound) + ".wav"));
        effects.push_back(std::move(effect));
    }
    auto settled = [&] {
        return std::all_of(effects.begin(), effects.end(), [](const auto& effect) {
            return effect->status() == QSoundEffect::Ready || effect->status() == QSoundEffect::Error;
        });
    };
    (void)QTest::qWaitFor(settled, 10000);
    const bool noneMoved = std::all_of(effects.begin(), effects.end(), [](const auto& effect) {
        return effect->status() == QSoundEffect::Loading || effect->status() == QSoundEffect::Null;
    });
    // The test skips only when no effect left Loading or Null; once any has moved, all five must
    // reach Ready.
    if (noneMoved)
        GTEST_SKIP() << "QSoundEffect loads nothing at all in this environment";
    for (std::size_t i = 0; i < effects.size(); ++i) {
        SCOPED_TRACE(effects[i]->source().toString().toStdString());
        EXPECT_EQ(effects[i]->status(), QSoundEffect::Ready);
    }
}

TEST(QtSoundPlayer, RecognisesPlayableWaves)
{
    // The inserted chunk goes at byte 12, right after "RIFF", the size and "WAVE", so the parser
    // must skip it to reach fmt.
    QByteArray oddChunkFirst = wave();
    // An odd-sized chunk before the format, padded to even length.
    oddChunkFirst.insert(12,
        QByteArray("LIST\x03\x00\x00\x00"
                   "abc\x00",
            12));
    oddChunkFirst.replace(4, 4, QByteArray("\x00\x00\x00\x00", 4)); // sizes in the RIFF header are not relied on
    // The rows cover each way a file passes or fails. The left(50) row keeps the 44 header bytes
    // but only 6 of the 64 sample bytes.
    const std::pair<QByteArray, bool> table[] = {
        { wave(), true },
        { wave(1, 8, 2), true },
        { wave(3, 32), true },
        { oddChunkFirst, true },
        { wave(2, 4), false }, // ADPCM
        { wave(1, 12), false },
        { wave(1, 16, 6), false },
        { wave(1, 16, 1, false), false }, // no samples
        { wave().left(50), false }, // samples cut off
        { wave().replace(0, 4, "RIFX"), false },
        { QByteArray("caff\x00\x01\x00\x00", 8), false },
        { {}, false },
    };
    for (std::size_t i = 0; i < std::size(table); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(QtSoundPlayer::isPlayableWave(table[i].first), table[i].second);
    }
}

TEST(QtSoundPlayer, LoadsOnlyReadableWaveFiles)
{
    QTemporaryDir dir;
    QtSoundPlayer player;
    // A bundled resource and a valid local file load; a non-wave file, a missing file and a remote
    // https URL give null.
    EXPECT_NE(player.load(QUrl(QStringLiteral("qrc:/Sounds/ui-beep.wav"))), nullptr);
    EXPECT_NE(player.load(writeFile(dir, QStringLiteral("ok.wav"), wave())), nullptr);
    EXPECT_EQ(player.load(writeFile(dir, QStringLiteral("text.wav"), "not a sound")), nullptr);
    EXPECT_EQ(player.load(QUrl::fromLocalFile(dir.filePath(QStringLiteral("missing.wav")))), nullptr);
    EXPECT_EQ(player.load(QUrl(QStringLiteral("https://example.org/ui-beep.wav"))), nullptr);
}

// Whether a device plays the sound to its end or the safety limit ends it, the end is reported once.
TEST(QtSoundPlayer, ReportsTheEndOfAStartedSoundOnce)
{
    // Runs with a 300 ms limit, which the later 400 ms wait outlasts.
    QtSoundPlayer player(300ms);
    std::unique_ptr<PlayableSound> sound = player.load(QUrl(QStringLiteral("qrc:/Sounds/ui-beep.wav")));
    ASSERT_NE(sound, nullptr);
    int ends = 0;
    sound->setFinishedHandler([&] { ++ends; });
    sound->setVolume(0.1f);
    sound->start();
    EXPECT_EQ(ends, 0); // never reported from inside start()
    EXPECT_TRUE(QTest::qWaitFor([&] { return ends > 0; }, 10000));
    // Waits past the limit to catch a second report if the device end and the limit both fired.
    QTest::qWait(400);
    EXPECT_EQ(ends, 1);
}

TEST(QtSoundPlayer, ReportsAFileThatVanishedBeforeTheStartAsEnded)
{
    QTemporaryDir dir;
    QtSoundPlayer player(300ms);
    const QUrl url = writeFile(dir, QStringLiteral("gone.wav"), wave());
    std::unique_ptr<PlayableSound> sound = player.load(url);
    ASSERT_NE(sound, nullptr);
    // The file is deleted after a successful load, so start() meets a missing file and must still
    // report an end.
    ASSERT_TRUE(QFile::remove(url.toLocalFile()));
    bool ended = false;
    sound->setFinishedHandler([&] { ended = true; });
    sound->start();
    EXPECT_TRUE(QTest::qWaitFor([&] { return ended; }, 10000));
}

TEST(QtSoundPlayer, AStoppedOrReleasedSoundReportsNothing)
{
    QtSoundPlayer player(200ms);
    int ends = 0;
    std::unique_ptr<PlayableSound> stopped = player.load(QUrl(QStringLiteral("qrc:/Sounds/clear-bell.wav")));
    std::unique_ptr<PlayableSound> released = player.load(QUrl(QStringLiteral("qrc:/Sounds/tri-tone.wav")));
    ASSERT_TRUE(stopped && released);
    stopped->setFinishedHandler([&] { ++ends; });
    released->setFinishedHandler([&] { ++ends; });
    stopped->start();
    released->start();
    stopped->stop();
    released.reset();
    // The wait is three times the 200 ms limit, so any end report, from the device or the limit,
    // would have arrived by now.
    QTest::qWait(600);
    EXPECT_EQ(ends, 0);
}

TEST(QtSoundPlayer, TheServiceReleasesPlayedSoundsWhenTheyEnd)
{
    QtSoundPlayer player(300ms);
    AlertSoundService service(player);
    service.play(CriticalAlertSound::clearBell, 0.1);
    service.play(CriticalAlertSound::uiBeep, 0.1);
    service.preview(CriticalAlertSound::achievement, 0.1);
    service.preview(CriticalAlertSound::softMelody, 0.1);
    // The second preview replaced the first, so only the two played sounds are counted.
    EXPECT_EQ(service.activeSoundCount(), 2);
    EXPECT_TRUE(service.isPreviewing());
    // Everything ends through the player's own end reports, with no manual finish.
    EXPECT_TRUE(QTest::qWaitFor([&] { return service.activeSoundCount() == 0 && !service.isPreviewing(); }, 10000));
}
