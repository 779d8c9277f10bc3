/*
 * Tests how input is counted when only this application's own windows can be watched, and how the
 * platform layer falls back to that when no usable X11 display is found. The fixture shows a
 * window with a focused text field, and events are sent to the window's QWindow so that they pass
 * on to the child. LocalInputFilter reports each input kind through the callback given to install,
 * and that callback adds it to InputEventCounts. LocalSensingBackend does the same through
 * installLocalInputMonitor. SensingPlatform::create and XInputEventSource are then checked under
 * several display environments.
 */
#include "platform/LocalInputFilter.h"
#include "platform/LocalSensingBackend.h"
#include "platform/SensingPlatform.h"
#include "platform/SessionNotices.h"
#include "platform/XInputEventSource.h"
#include "sensing/InputEventSource.h"
#include "sensing/SensingBackend.h"
#include "support/PlatformTestKit.h"
#include "support/TestEnvironment.h"

#include <QLineEdit>
#include <QTest>
#include <QVBoxLayout>
#include <QWheelEvent>
#include <QWidget>
#include <gmock/gmock.h>

namespace {

// A window with a text field in it, so that events travel from the window to a child widget.
class LocalInputFilterTest : public testing::Test {
protected:
    // Waiting for exposure makes sure the synthetic events below reach a mapped window. The focus
    // on the field is what lets typed keys land there, so the "ab" assertion can show that the
    // filter does not consume them.
    LocalInputFilterTest()
    {
        auto* layout = new QVBoxLayout(&m_window);
        m_field = new QLineEdit;
        layout->addWidget(m_field);
        m_window.resize(200, 100);
        m_window.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&m_window));
        m_field->setFocus();
    }

    QWindow* window() { return m_window.windowHandle(); }

    void wheel()
    {
        // An angle delta of 120 vertical units is one notch of a standard wheel, and every call is
        // expected to count as one scroll.
        QWheelEvent event(QPointF(10, 10), QPointF(10, 10), QPoint(), QPoint(0, 120), Qt::NoButton, Qt::NoModifier,
            Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(window(), &event);
    }

    QWidget m_window;
    QLineEdit* m_field { nullptr };
    LocalInputFilter m_filter;
    InputEventCounts m_counts;
};
}

// A key goes to the window and then to the focused field, yet it is counted once. The middle click
// is sent but is not counted among clicks.
TEST_F(LocalInputFilterTest, CountsEachInputOnceWhereverItTravels)
{
    m_filter.install([this](InputEventKind kind) { m_counts.add(kind); });
    QTest::keyClick(window(), Qt::Key_A);
    QTest::keyClick(window(), Qt::Key_B);
    QTest::mouseClick(window(), Qt::LeftButton, {}, QPoint(20, 20));
    QTest::mouseClick(window(), Qt::RightButton, {}, QPoint(20, 20));
    QTest::mouseClick(window(), Qt::MiddleButton, {}, QPoint(20, 20));
    wheel();
    wheel();
    wheel();

    EXPECT_EQ(m_field->text(), "ab") << "the filter only looks";
    EXPECT_EQ(m_counts.keys, 2);
    EXPECT_EQ(m_counts.clicks, 2) << "left and right only";
    EXPECT_EQ(m_counts.scrolls, 3);
}

TEST_F(LocalInputFilterTest, IgnoresKeyRepeatsReleasesAndDoubleClickEvents)
{
    m_filter.install([this](InputEventKind kind) { m_counts.add(kind); });
    QTest::keyPress(window(), Qt::Key_A);
    // The last argument marks this press as an auto-repeat, which must not add a second key count.
    QKeyEvent repeat(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, QStringLiteral("a"), true);
    QCoreApplication::sendEvent(window(), &repeat);
    QTest::keyRelease(window(), Qt::Key_A);
    // The double click is expected to add two clicks, one for each press.
    QTest::mouseDClick(window(), Qt::LeftButton, {}, QPoint(20, 20));

    EXPECT_EQ(m_counts.keys, 1);
    EXPECT_EQ(m_counts.clicks, 2) << "a double click is two presses";
}

TEST_F(LocalInputFilterTest, CountsNothingOnceRemoved)
{
    m_filter.install([this](InputEventKind kind) { m_counts.add(kind); });
    m_filter.remove();
    QTest::keyClick(window(), Qt::Key_A);
    QTest::mouseClick(window(), Qt::LeftButton, {}, QPoint(20, 20));
    wheel();
    EXPECT_EQ(m_counts.keys + m_counts.clicks + m_counts.scrolls, 0);
    EXPECT_FALSE(m_filter.isInstalled());
}

TEST_F(LocalInputFilterTest, TheLocalBackendCountsOurWindowsAndKnowsNoFrontmostApplication)
{
    LocalSensingBackend backend;
    // The monitor counts the "A" typed while installed, and after removal the "B" adds nothing.
    // The backend also has no frontmost application or pointer idle time to report.
    backend.installLocalInputMonitor([this](InputEventKind kind) { m_counts.add(kind); });
    QTest::keyClick(window(), Qt::Key_A);
    backend.removeLocalInputMonitor();
    QTest::keyClick(window(), Qt::Key_B);

    EXPECT_EQ(m_counts.keys, 1);
    EXPECT_EQ(backend.frontmostApplication(), std::nullopt);
    EXPECT_EQ(backend.secondsSincePointerMoved(), std::nullopt);
}

// Without a display server (or in a Wayland session) only our own windows can be watched; the session
// buses are disabled here, so the power and lock notices never arrive and nothing fails.
TEST(SensingPlatformTest, FallsBackToOurOwnWindowsOutsideX11)
{
    TempXdgDirs xdg;
    struct Case {
        const char* why;
        std::optional<QByteArray> display;
        std::optional<QByteArray> waylandDisplay;
        std::optional<QByteArray> sessionType;
    };
    const Case cases[] = {
        { "no display", std::nullopt, std::nullopt, std::nullopt },
        { "Wayland display beside an X11 compatibility server", ":0", "wayland-0", std::nullopt },
        { "Wayland session type", ":0", std::nullopt, "wayland" },
    };
    // Each case sets, or clears with nullopt, all three variables only for one pass of the loop. A
    // Wayland display or session type rules out X11 even when DISPLAY is set.
    for (const Case& c : cases) {
        ScopedEnvironmentVariable display("DISPLAY", c.display);
        ScopedEnvironmentVariable wayland("WAYLAND_DISPLAY", c.waylandDisplay);
        ScopedEnvironmentVariable sessionType("XDG_SESSION_TYPE", c.sessionType);
        // In every case the platform falls back to local-only counting with an unknown pointer
        // idle time, and its input source denies access and refuses to start.
        std::unique_ptr<SensingPlatform> platform = SensingPlatform::create();

        EXPECT_EQ(platform->inputCounting(), SensingPlatform::InputCounting::localOnly) << c.why;
        EXPECT_EQ(platform->pointerIdle(), SensingPlatform::PointerIdle::unknown) << c.why;
        EXPECT_FALSE(platform->followsFrontmostApplication()) << c.why;
        EXPECT_FALSE(platform->input().isAccessibilityTrusted()) << c.why;
        EXPECT_EQ(platform->input().inputAccess(), InputAccess::denied) << c.why;
        EXPECT_FALSE(platform->input().requestInputAccess()) << c.why;
        EXPECT_EQ(platform->input().start([](InputEventKind) {}), InputEventSource::StartResult::refused) << c.why;
        EXPECT_EQ(platform->backend().frontmostApplication(), std::nullopt) << c.why;
        EXPECT_EQ(platform->backend().secondsSincePointerMoved(), std::nullopt) << c.why;
    }
}

TEST(XInputEventSourceOutsideX11Test, RefusesToStartAndDeniesAccess)
{
    struct Case {
        const char* why;
        std::optional<QByteArray> display;
        std::optional<QByteArray> waylandDisplay;
    };
    const Case cases[] = {
        { "no display", std::nullopt, std::nullopt },
        { "Wayland session with a compatibility X server", ":0", "wayland-0" },
        { "a display that is not there", ":4711", std::nullopt },
    };
    for (const Case& c : cases) {
        ScopedEnvironmentVariable display("DISPLAY", c.display);
        ScopedEnvironmentVariable wayland("WAYLAND_DISPLAY", c.waylandDisplay);
        // Clearing XDG_SESSION_TYPE leaves DISPLAY and WAYLAND_DISPLAY as the only things that
        // decide availability in these cases.
        ScopedEnvironmentVariable sessionType("XDG_SESSION_TYPE", std::nullopt);
        XInputEventSource source;
        EXPECT_FALSE(XInputEventSource::isAvailable()) << c.why;
        EXPECT_FALSE(source.isAccessibilityTrusted()) << c.why;
        EXPECT_EQ(source.inputAccess(), InputAccess::denied) << c.why;
        EXPECT_FALSE(source.preflightInputAccess()) << c.why;
        EXPECT_FALSE(source.requestInputAccess()) << c.why;
        // Starting is refused, and isRunning stays false, without the callback ever being called.
        EXPECT_EQ(source.start([](InputEventKind) {}), InputEventSource::StartResult::refused) << c.why;
        EXPECT_FALSE(source.isRunning()) << c.why;
        EXPECT_EQ(source.secondsSincePointerMoved(), std::nullopt) << c.why;
    }
}
