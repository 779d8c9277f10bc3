/*
 * Checks that a DesktopMotionSetting built with no arguments serves the process-wide
 * MotionPreference::shared(), and that the override taken from SORVANE_REDUCE_MOTION keeps
 * reduceMotion on even though the portal reports animations on, both after the first read and
 * after a change.
 */
#include "FakeSettingsPortal.h"
#include "design/MotionPreference.h"
#include "platform/DesktopMotionSetting.h"
#include "support/PlatformTestKit.h"

#include <gmock/gmock.h>

// Runs on a private session bus with SORVANE_REDUCE_MOTION=1 set before the process starts, since the
// process-wide preference reads it once.

using namespace std::chrono_literals;

TEST(SharedMotionPreferenceTest, TheDefaultReaderServesTheProcessPreferenceUnderItsOverride)
{
    FakeSettingsPortal portal(qEnvironmentVariable("DBUS_SESSION_BUS_ADDRESS"));
    ASSERT_TRUE(portal.ownsService());
    portal.enableAnimations = true;
    // The override must already hold true from the environment before the reader starts.
    ASSERT_EQ(MotionPreference::shared().environmentOverride(), true);

    DesktopMotionSetting setting;
    bool finished = false;
    QObject::connect(&setting, &DesktopMotionSetting::readFinished, [&finished] { finished = true; });
    setting.start();
    ASSERT_TRUE(waitUntil([&] { return finished; }, 10s));
    EXPECT_EQ(setting.enableAnimations(), true);
    // Animations are on, yet the shared preference reduces motion because of the override.
    EXPECT_TRUE(MotionPreference::shared().reduceMotion());

    portal.emitSettingChanged(
        QStringLiteral("org.gnome.desktop.interface"), QStringLiteral("enable-animations"), false);
    // The reader follows the change; the shared preference still follows the override.
    ASSERT_TRUE(waitUntil([&] { return setting.enableAnimations() == false; }, 5s));
    EXPECT_TRUE(MotionPreference::shared().reduceMotion());
}
