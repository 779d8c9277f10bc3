/*
 * Tests DesktopMotionSetting, which reads the desktop's enable-animations setting from the portal
 * over D-Bus and feeds it into a MotionPreference. Each test starts a FakeSettingsPortal on the
 * private bus before the reader, then waits for readFinished, which marks the end of the first
 * read. Cases cover falling back from ReadOne to Read, refusing values that are not booleans,
 * following SettingChanged only from the portal for the one namespace and key, reading again when
 * the portal is replaced, and an environment override that takes precedence. Without an override,
 * reduceMotion is the inverse of enableAnimations.
 */
#include "FakeSettingsPortal.h"
#include "design/MotionPreference.h"
#include "platform/DesktopMotionSetting.h"
#include "support/PlatformTestKit.h"

#include <QDBusConnection>
#include <gmock/gmock.h>
#include <memory>

// These tests run on a private session bus (dbus-run-session), where the fake plays the desktop
// portal.

using namespace std::chrono_literals;
using testing::ElementsAre;

namespace {

const QString interfaceNamespace = QStringLiteral("org.gnome.desktop.interface");
const QString animationsKey = QStringLiteral("enable-animations");

class DesktopMotionSettingTest : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_FALSE(busAddress().isEmpty()) << "needs a private session bus";
        ASSERT_TRUE(QDBusConnection::sessionBus().isConnected());
        // Records every reduceMotionChanged emitted by the fixture's preference, so a test can
        // check the exact sequence and catch duplicate or stray changes.
        QObject::connect(&m_preference, &MotionPreference::reduceMotionChanged,
            [this](bool reduceMotion) { m_changes.push_back(reduceMotion); });
    }

    static QString busAddress() { return qEnvironmentVariable("DBUS_SESSION_BUS_ADDRESS"); }

    // Starts a reader for m_preference and waits for its first read to finish.
    std::unique_ptr<DesktopMotionSetting> startSetting(MotionPreference& preference)
    {
        // The reader uses the session bus, which is the private bus these tests run on.
        auto setting = std::make_unique<DesktopMotionSetting>(preference, QDBusConnection::sessionBus());
        bool finished = false;
        QObject::connect(setting.get(), &DesktopMotionSetting::readFinished, [&finished] { finished = true; });
        setting->start();
        // EXPECT rather than ASSERT because gtest's fatal assertions only work in functions that
        // return void.
        EXPECT_TRUE(waitUntil([&] { return finished; }, 10s));
        // The handler refers to the local flag, so it is disconnected before this function returns
        // and the flag goes away.
        QObject::disconnect(setting.get(), &DesktopMotionSetting::readFinished, nullptr, nullptr);
        return setting;
    }

    // nullopt means no environment override, so the portal's value decides.
    MotionPreference m_preference { std::nullopt };
    std::vector<bool> m_changes;
};

}

TEST_F(DesktopMotionSettingTest, ReadsTheSettingFromNewAndOlderPortals)
{
    struct Case {
        bool offersReadOne;
        bool enableAnimations;
    };
    // Every pairing of a new or old portal with animations on or off.
    for (const Case& c : { Case { true, false }, Case { true, true }, Case { false, false }, Case { false, true } }) {
        SCOPED_TRACE(testing::Message() << "ReadOne " << c.offersReadOne << ", animations " << c.enableAnimations);
        FakeSettingsPortal portal(busAddress());
        ASSERT_TRUE(portal.ownsService());
        portal.offersReadOne = c.offersReadOne;
        portal.enableAnimations = c.enableAnimations;
        MotionPreference preference(std::nullopt);

        std::unique_ptr<DesktopMotionSetting> setting = startSetting(preference);
        EXPECT_EQ(setting->enableAnimations(), c.enableAnimations);
        // With no override, reduceMotion is the opposite of enableAnimations: animations off means
        // reduce motion on.
        EXPECT_EQ(preference.reduceMotion(), !c.enableAnimations);
        // Older portals answer ReadOne with UnknownMethod and are asked again with Read.
        const QStringList expectedCalls
            = c.offersReadOne ? QStringList { "ReadOne" } : QStringList { "ReadOne", "Read" };
        EXPECT_EQ(portal.calls, expectedCalls);
    }
}

TEST_F(DesktopMotionSettingTest, WithoutAPortalOrABooleanSettingReduceMotionStaysOff)
{
    struct Case {
        const char* name;
        bool portalRuns;
        std::optional<QVariant> value;
    };
    // Loosely read, the string and the number would both turn animations off.
    const Case cases[] = {
        { "no portal", false, std::nullopt },
        { "setting not found", true, std::nullopt },
        { "string", true, QVariant(QStringLiteral("false")) },
        { "number", true, QVariant(0) },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Left empty in the "no portal" row, so no one owns the portal's service name on the bus.
        std::optional<FakeSettingsPortal> portal;
        if (c.portalRuns) {
            portal.emplace(busAddress());
            ASSERT_TRUE(portal->ownsService());
            portal->enableAnimations = c.value;
        }
        MotionPreference preference(std::nullopt);
        std::unique_ptr<DesktopMotionSetting> setting = startSetting(preference);
        // In every row the reader reports no value and reduceMotion stays at its off default.
        EXPECT_EQ(setting->enableAnimations(), std::nullopt);
        EXPECT_FALSE(preference.reduceMotion());
        if (portal) {
            EXPECT_THAT(portal->calls, ElementsAre("ReadOne"));
        }
    }
}

TEST_F(DesktopMotionSettingTest, FollowsChangesFromThePortalOnly)
{
    FakeSettingsPortal portal(busAddress());
    ASSERT_TRUE(portal.ownsService());
    std::unique_ptr<DesktopMotionSetting> setting = startSetting(m_preference);
    ASSERT_FALSE(m_preference.reduceMotion());

    // The portal's "animations off" turns reduceMotion on; this is the first recorded change.
    portal.emitSettingChanged(interfaceNamespace, animationsKey, false);
    ASSERT_TRUE(waitUntil([&] { return m_preference.reduceMotion(); }, 5s));

    // Another sender's change is not the portal's, and neither is another key or namespace; the
    // portal's own "off" that follows them changes nothing.
    SettingsImpostor impostor(busAddress());
    impostor.emitSettingChanged(interfaceNamespace, animationsKey, true);
    portal.emitSettingChanged(interfaceNamespace, QStringLiteral("enable-hot-corners"), true);
    portal.emitSettingChanged(QStringLiteral("org.example.interface"), animationsKey, true);
    portal.emitSettingChanged(interfaceNamespace, animationsKey, false);
    // Of the five signals only this last one is a change: the impostor, the other key and the
    // other namespace are ignored, and the portal's repeated "off" matches the current value.
    portal.emitSettingChanged(interfaceNamespace, animationsKey, true);
    ASSERT_TRUE(waitUntil([&] { return !m_preference.reduceMotion(); }, 5s));
    // Gives any wrongly accepted signal time to arrive before the recorded changes are checked.
    runEventLoop(100ms);
    EXPECT_THAT(m_changes, ElementsAre(true, false));
    EXPECT_EQ(setting->enableAnimations(), true);
    // Following changes never triggers a new read.
    EXPECT_THAT(portal.calls, ElementsAre("ReadOne"));
}

TEST_F(DesktopMotionSettingTest, AReplacedPortalIsReadAgain)
{
    auto first = std::make_unique<FakeSettingsPortal>(busAddress());
    ASSERT_TRUE(first->ownsService());
    std::unique_ptr<DesktopMotionSetting> setting = startSetting(m_preference);
    // The fake answers true by default.
    ASSERT_EQ(setting->enableAnimations(), true);
    // Destroying the first portal releases the service name.
    first.reset();

    FakeSettingsPortal second(busAddress());
    ASSERT_TRUE(second.ownsService());
    second.enableAnimations = false;
    // The second portal answers false, and reduceMotion turns on with no signal sent, so the
    // reader must have read again when the name got a new owner.
    ASSERT_TRUE(waitUntil([&] { return m_preference.reduceMotion(); }, 5s));
    // The new portal sees one ReadOne of its own.
    EXPECT_THAT(second.calls, ElementsAre("ReadOne"));

    // Changes from the replacement portal are followed as well.
    second.emitSettingChanged(interfaceNamespace, animationsKey, true);
    ASSERT_TRUE(waitUntil([&] { return !m_preference.reduceMotion(); }, 5s));
}

TEST_F(DesktopMotionSettingTest, TheEnvironmentOverrideWinsOverThePortal)
{
    FakeSettingsPortal portal(busAddress());
    ASSERT_TRUE(portal.ownsService());
    for (const bool forced : { true, false }) {
        SCOPED_TRACE(forced ? "forced on" : "forced off");
        // The portal reports animations equal to forced, so with forced true a plain reading would
        // give reduceMotion false and the override must win.
        portal.enableAnimations = forced;
        MotionPreference preference(forced);
        std::unique_ptr<DesktopMotionSetting> setting = startSetting(preference);
        EXPECT_EQ(setting->enableAnimations(), forced);
        EXPECT_EQ(preference.reduceMotion(), forced);
        portal.emitSettingChanged(interfaceNamespace, animationsKey, !forced);
        ASSERT_TRUE(waitUntil([&] { return setting->enableAnimations() == !forced; }, 5s));
        // The reader still tracks the portal's value, but reduceMotion keeps following the
        // override.
        EXPECT_EQ(preference.reduceMotion(), forced);
    }
}
