/*
 * Tests ApplicationActivator on X11 by reading each window's _NET_WM_STATE back from the X server
 * through xcb. Under the accessory policy, ordinary windows carry both the skip-taskbar and
 * skip-pager states; under the regular policy, they carry neither. Tool windows are left alone,
 * and activation brings up the most recently shown window. The fixture skips every test unless Qt
 * runs on the xcb platform.
 */
#include "platform/ApplicationActivator.h"

#include <QGuiApplication>
#include <QSignalSpy>
#include <QTest>
#include <QWidget>
#include <QWindow>
#include <gtest/gtest.h>
#include <xcb/xcb.h>

namespace {

xcb_atom_t atom(xcb_connection_t* connection, const char* name)
{
    // only_if_exists is 0, so the atom is created when it does not exist yet. xcb allocates the
    // reply with malloc, which is why it is released with free.
    xcb_intern_atom_reply_t* reply
        = xcb_intern_atom_reply(connection, xcb_intern_atom(connection, 0, uint16_t(strlen(name)), name), nullptr);
    // A failed request yields XCB_ATOM_NONE instead of a null dereference.
    const xcb_atom_t result = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
    free(reply);
    return result;
}

// The window's _NET_WM_STATE as the X server holds it.
std::vector<xcb_atom_t> windowStates(const QWidget& widget)
{
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    xcb_connection_t* connection = x11->connection();
    std::vector<xcb_atom_t> states;
    // The length argument counts 32-bit units, so up to 1024 atoms are read. A window without the
    // property gives an empty list.
    const auto cookie = xcb_get_property(
        connection, 0, xcb_window_t(widget.winId()), atom(connection, "_NET_WM_STATE"), XCB_ATOM_ATOM, 0, 1024);
    if (xcb_get_property_reply_t* reply = xcb_get_property_reply(connection, cookie, nullptr)) {
        const auto* values = static_cast<const xcb_atom_t*>(xcb_get_property_value(reply));
        // The value length is in bytes, so dividing by the atom size gives the number of atoms.
        states.assign(values, values + xcb_get_property_value_length(reply) / sizeof(xcb_atom_t));
        free(reply);
    }
    return states;
}

bool skipsTaskbar(const QWidget& widget)
{
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    const std::vector<xcb_atom_t> states = windowStates(widget);
    const auto has = [&](const char* name) {
        return std::find(states.begin(), states.end(), atom(x11->connection(), name)) != states.end();
    };
    // Both states are needed; a window carrying only one does not count as skipping.
    return has("_NET_WM_STATE_SKIP_TASKBAR") && has("_NET_WM_STATE_SKIP_PAGER");
}

class ApplicationActivatorTest : public testing::Test {
protected:
    void SetUp() override
    {
        if (QGuiApplication::platformName() != QLatin1String("xcb"))
            GTEST_SKIP() << "needs an X11 display";
    }
};

TEST_F(ApplicationActivatorTest, AccessoryKeepsOrdinaryWindowsOutOfTheTaskbar)
{
    ApplicationActivator activator;
    activator.setActivationPolicy(ActivationPolicy::accessory);

    QWidget settings;
    settings.setWindowTitle(QStringLiteral("Settings"));
    settings.resize(200, 100);
    settings.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&settings));
    // A policy set before the window is shown is applied when it is mapped.
    EXPECT_TRUE(skipsTaskbar(settings)) << "set before the window was mapped";

    // Once mapped, the window manager takes the change.
    activator.setActivationPolicy(ActivationPolicy::regular);
    // The window manager applies state changes to a mapped window asynchronously, so the check
    // polls for up to 3000 ms.
    EXPECT_TRUE(QTest::qWaitFor([&] { return !skipsTaskbar(settings); }, 3000));
    activator.setActivationPolicy(ActivationPolicy::accessory);
    EXPECT_TRUE(QTest::qWaitFor([&] { return skipsTaskbar(settings); }, 3000));

    // A window shown again under the regular policy comes back to the taskbar.
    settings.hide();
    activator.setActivationPolicy(ActivationPolicy::regular);
    settings.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&settings));
    EXPECT_TRUE(QTest::qWaitFor([&] { return !skipsTaskbar(settings); }, 3000));
}

TEST_F(ApplicationActivatorTest, PanelsAndPopupsAreLeftAlone)
{
    ApplicationActivator activator;
    activator.setActivationPolicy(ActivationPolicy::accessory);
    // Tool with FramelessWindowHint is the panel shape that followsPolicy excludes, so no skip
    // states are added even under accessory.
    QWidget panel(nullptr, Qt::Tool | Qt::FramelessWindowHint);
    panel.resize(100, 100);
    panel.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&panel));
    EXPECT_FALSE(ApplicationActivator::followsPolicy(panel.windowHandle()));
    EXPECT_FALSE(skipsTaskbar(panel));
}

TEST_F(ApplicationActivatorTest, ActivationRaisesTheLastShownWindow)
{
    ApplicationActivator activator;
    QWidget first;
    first.resize(200, 100);
    first.show();
    QWidget second;
    second.resize(200, 100);
    second.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&second));
    // The first window is made active first, so the check below can only pass if activation moves
    // focus to the second, last-shown window.
    first.activateWindow();
    ASSERT_TRUE(QTest::qWaitFor([&] { return first.isActiveWindow(); }, 3000));

    activator.activateIgnoringOtherApps();
    EXPECT_TRUE(QTest::qWaitFor([&] { return second.isActiveWindow(); }, 3000));
}

}
