/*
 * Tests AlertSoundService over a RecordingSoundPlayer, which records loads, live sounds and
 * released sounds and lets a test end a sound by hand. SoundFolder builds a temporary directory of
 * files holding only "RIFF", since the service only looks for them by name. The tests cover
 * resource names, volume clamping to the range 0.1 to 1, lookup in the root and then Sounds/, and
 * two ways of playing. play keeps every sound alive until its end is reported. preview keeps at
 * most one sound and stops the previous one, without its end handler, before starting the next.
 */
#include "services/AlertSoundService.h"
#include "support/RecordingSoundPlayer.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cmath>
#include <gmock/gmock.h>
#include <limits>

namespace {

// All five sounds, in the order that addAll creates their files.
constexpr CriticalAlertSound allSounds[] = { CriticalAlertSound::clearBell, CriticalAlertSound::triTone,
    CriticalAlertSound::uiBeep, CriticalAlertSound::achievement, CriticalAlertSound::softMelody };

// A folder of sound files; the service only needs them to exist.
class SoundFolder {
public:
    QString root() const { return m_dir.path(); }
    // Creates any parent folders first, so nested paths such as Sounds/ui-beep.wav work, and
    // returns the absolute file URL in the form service.url gives.
    QUrl add(const QString& relativePath)
    {
        const QString path = m_dir.filePath(relativePath);
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("RIFF");
        return QUrl::fromLocalFile(QFileInfo(path).absoluteFilePath());
    }
    // Only the URL of the last file, soft-melody.wav, is returned.
    QUrl addAll()
    {
        QUrl last;
        for (CriticalAlertSound sound : allSounds)
            last = add(AlertSoundService::resourceName(sound) + QStringLiteral(".wav"));
        return last;
    }

private:
    // Removed with its contents when the folder object is destroyed, so each test starts empty.
    QTemporaryDir m_dir;
};

// Checks that exactly one sound is alive and hands it back for further checks.
RecordingSound& onlyAlive(RecordingSoundPlayer& player)
{
    EXPECT_EQ(player.alive.size(), 1u);
    return *player.alive.front();
}

}

TEST(AlertSoundService, ResourceNamesFollowTheCases)
{
    const std::pair<CriticalAlertSound, const char*> table[] = {
        { CriticalAlertSound::clearBell, "clear-bell" },
        { CriticalAlertSound::triTone, "tri-tone" },
        { CriticalAlertSound::uiBeep, "ui-beep" },
        { CriticalAlertSound::achievement, "achievement" },
        { CriticalAlertSound::softMelody, "soft-melody" },
    };
    for (const auto& [sound, name] : table)
        EXPECT_EQ(AlertSoundService::resourceName(sound), QString::fromLatin1(name));
}

TEST(AlertSoundService, VolumeIsLimitedToATenthUpToFull)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double infinity = std::numeric_limits<double>::infinity();
    // Input and the float the service should use. NaN and -infinity go to the floor of 0.1 and
    // +infinity to 1.0. The value 0.1000001 passes through, so values above 0.1 are kept as they
    // are.
    const std::pair<double, float> table[] = {
        { 0.0, 0.1f },
        { -1.0, 0.1f },
        { 0.05, 0.1f },
        { 0.1, 0.1f },
        { nan, 0.1f },
        { -infinity, 0.1f },
        { 0.1000001, 0.1000001f },
        { 0.5, 0.5f },
        { 1.0, 1.0f },
        { 1.0000001, 1.0f },
        { 2.0, 1.0f },
        { infinity, 1.0f },
    };
    for (const auto& [given, expected] : table) {
        SCOPED_TRACE(given);
        EXPECT_FLOAT_EQ(AlertSoundService::clampedVolume(given), expected);
    }
}

TEST(AlertSoundService, LooksInTheRootFirstThenInSoundsThenGivesUp)
{
    SoundFolder folder;
    RecordingSoundPlayer player;
    AlertSoundService service(player, folder.root());

    // An empty folder gives no URL at all instead of a guessed path.
    EXPECT_EQ(service.url(CriticalAlertSound::uiBeep), std::nullopt);

    const QUrl inSounds = folder.add(QStringLiteral("Sounds/ui-beep.wav"));
    EXPECT_EQ(service.url(CriticalAlertSound::uiBeep), inSounds);

    const QUrl inRoot = folder.add(QStringLiteral("ui-beep.wav"));
    // Once both exist, the file in the root wins over the one in Sounds/.
    EXPECT_EQ(service.url(CriticalAlertSound::uiBeep), inRoot);
    // Other sounds are still missing; a folder of the right name is not a sound.
    QDir(folder.root()).mkpath(QStringLiteral("tri-tone.wav"));
    // A directory with the sound's file name does not count as the sound.
    EXPECT_EQ(service.url(CriticalAlertSound::triTone), std::nullopt);
}

TEST(AlertSoundService, PlayStartsAtTheClampedVolumeAndHoldsEachSoundUntilItEnds)
{
    SoundFolder folder;
    folder.addAll();
    RecordingSoundPlayer player;
    AlertSoundService service(player, folder.root());

    service.play(CriticalAlertSound::clearBell, 0.0);
    service.play(CriticalAlertSound::triTone, 0.6);
    // The same sound played twice gives two separate live sounds; the volumes 0.0 and 2.0 clamp to
    // 0.1 and 1.0.
    service.play(CriticalAlertSound::clearBell, 2.0);

    ASSERT_EQ(player.alive.size(), 3u);
    EXPECT_EQ(service.activeSoundCount(), 3);
    // Played sounds are not previews, so isPreviewing stays false.
    EXPECT_FALSE(service.isPreviewing());
    const float volumes[] = { 0.1f, 0.6f, 1.0f };
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_FLOAT_EQ(player.alive[i]->volume, volumes[i]);
        EXPECT_EQ(player.alive[i]->startCount, 1);
        // Each sound carries an end handler, which is how the service learns when to release it.
        EXPECT_TRUE(player.alive[i]->hasFinishedHandler());
    }
    EXPECT_TRUE(player.alive[1]->url.path().endsWith(QStringLiteral("/tri-tone.wav")));

    // Ends arrive in any order; each releases exactly its own sound.
    RecordingSound* first = player.alive[0];
    RecordingSound* third = player.alive[2];
    third->finish();
    EXPECT_EQ(service.activeSoundCount(), 2);
    // Finishing the third leaves the first and second alive, in their old order.
    EXPECT_THAT(player.alive, testing::ElementsAre(first, testing::_));
    first->finish();
    // After the first ends, the second is the only one left at the front.
    player.alive.front()->finish();
    EXPECT_EQ(service.activeSoundCount(), 0);
    EXPECT_TRUE(player.alive.empty());
}

TEST(AlertSoundService, AMissingOrUnloadableFilePlaysNothing)
{
    SoundFolder folder;
    const QUrl broken = folder.add(QStringLiteral("achievement.wav"));
    RecordingSoundPlayer player;
    player.unloadable.insert(broken);
    AlertSoundService service(player, folder.root());

    // There is no soft-melody file, so the player is never asked to load anything.
    service.play(CriticalAlertSound::softMelody, 1.0);
    EXPECT_TRUE(player.loads.empty());
    // The file exists, so one load is tried, but the player refuses it and nothing is kept.
    service.play(CriticalAlertSound::achievement, 1.0);
    EXPECT_EQ(player.loads.size(), 1u);
    service.preview(CriticalAlertSound::achievement, 1.0);

    EXPECT_TRUE(player.alive.empty());
    EXPECT_EQ(service.activeSoundCount(), 0);
    // The failed preview leaves the service not previewing, just as the failed play counts
    // nothing.
    EXPECT_FALSE(service.isPreviewing());
}

TEST(AlertSoundService, ANewPreviewCutsOffThePreviousOneSilently)
{
    SoundFolder folder;
    folder.addAll();
    RecordingSoundPlayer player;
    AlertSoundService service(player, folder.root());

    service.preview(CriticalAlertSound::clearBell, 0.5);
    const RecordingSound& first = onlyAlive(player);
    EXPECT_EQ(first.startCount, 1);
    EXPECT_FLOAT_EQ(first.volume, 0.5f);
    EXPECT_TRUE(service.isPreviewing());
    // A preview is tracked apart from played sounds, so the count stays at 0 while isPreviewing is
    // true.
    EXPECT_EQ(service.activeSoundCount(), 0); // previews are not counted as played sounds

    service.preview(CriticalAlertSound::softMelody, 0.0);
    // The first was stopped with its end handler removed, then released.
    ASSERT_EQ(player.released.size(), 1u);
    EXPECT_EQ(player.released[0].stopCount, 1);
    // The handler was removed before the stop, so the cut-off preview never reports an end to the
    // service.
    EXPECT_FALSE(player.released[0].hadFinishedHandler);
    RecordingSound& second = onlyAlive(player);
    EXPECT_TRUE(second.url.path().endsWith(QStringLiteral("/soft-melody.wav")));
    // The volume 0.0 was clamped to the 0.1 floor.
    EXPECT_FLOAT_EQ(second.volume, 0.1f);
    EXPECT_EQ(second.startCount, 1);

    second.finish();
    // A preview's own end clears the previewing state and releases the sound.
    EXPECT_FALSE(service.isPreviewing());
    EXPECT_TRUE(player.alive.empty());
}

TEST(AlertSoundService, APreviewOfAMissingSoundStillStopsTheOldOne)
{
    SoundFolder folder;
    folder.add(QStringLiteral("tri-tone.wav"));
    RecordingSoundPlayer player;
    AlertSoundService service(player, folder.root());

    service.preview(CriticalAlertSound::triTone, 1.0);
    // The uiBeep file is missing, yet the old preview is still stopped and released before the
    // lookup fails.
    service.preview(CriticalAlertSound::uiBeep, 1.0);

    EXPECT_TRUE(player.alive.empty());
    ASSERT_EQ(player.released.size(), 1u);
    EXPECT_EQ(player.released[0].stopCount, 1);
    EXPECT_FALSE(player.released[0].hadFinishedHandler);
    EXPECT_FALSE(service.isPreviewing());
}

TEST(AlertSoundService, PreviewLeavesPlayedSoundsAlone)
{
    SoundFolder folder;
    folder.addAll();
    RecordingSoundPlayer player;
    AlertSoundService service(player, folder.root());

    service.play(CriticalAlertSound::clearBell, 1.0);
    service.preview(CriticalAlertSound::triTone, 1.0);
    service.preview(CriticalAlertSound::uiBeep, 1.0);

    // Two sounds are alive: the played clearBell, untouched, and the uiBeep preview that replaced
    // triTone.
    ASSERT_EQ(player.alive.size(), 2u);
    EXPECT_EQ(player.alive[0]->stopCount, 0);
    EXPECT_EQ(service.activeSoundCount(), 1);
    EXPECT_TRUE(service.isPreviewing());
}
