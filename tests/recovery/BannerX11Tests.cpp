#include "platform/X11FloatingWindowHints.h"
#include "recovery/BannerPanel.h"
#include "support/PlatformTestKit.h"

#include <QGuiApplication>
#include <QProcess>
#include <QScreen>
#include <QTest>
#include <QWidget>
#include <gtest/gtest.h>
#include <xcb/xcb.h>

// Runs under Xvfb with openbox (scripts/test): the window manager decides stacking and focus.

using namespace std::chrono_literals;

namespace {

xcb_connection_t* connection()
{
    return qGuiApp->nativeInterface<QNativeInterface::QX11Application>()->connection();
}

xcb_window_t root()
{
    return xcb_setup_roots_iterator(xcb_get_setup(connection())).data->root;
}

xcb_atom_t atom(const char* name)
{
    xcb_intern_atom_reply_t* reply
        = xcb_intern_atom_reply(connection(), xcb_intern_atom(connection(), 0, uint16_t(strlen(name)), name), nullptr);
    const xcb_atom_t result = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
    free(reply);
    return result;
}

std::vector<uint32_t> property(xcb_window_t window, const char* name, xcb_atom_t type)
{
    std::vector<uint32_t> values;
    const auto cookie = xcb_get_property(connection(), 0, window, atom(name), type, 0, 1024);
    if (xcb_get_property_reply_t* reply = xcb_get_property_reply(connection(), cookie, nullptr)) {
        if (reply->format == 32) {
            const auto* data = static_cast<const uint32_t*>(xcb_get_property_value(reply));
            values.assign(data, data + xcb_get_property_value_length(reply) / 4);
        }
        free(reply);
    }
    return values;
}

xcb_window_t activeWindow()
{
    const std::vector<uint32_t> active = property(root(), "_NET_ACTIVE_WINDOW", XCB_ATOM_WINDOW);
    return active.empty() ? xcb_window_t(XCB_WINDOW_NONE) : active[0];
}

bool hasState(const QWidget& widget, const char* state)
{
    const std::vector<uint32_t> states = property(xcb_window_t(widget.winId()), "_NET_WM_STATE", XCB_ATOM_ATOM);
    return std::find(states.begin(), states.end(), atom(state)) != states.end();
}

// Where the X server has the window's top-left corner, whatever Qt believes.
QPoint screenPosition(const QWidget& widget)
{
    const auto cookie = xcb_translate_coordinates(connection(), xcb_window_t(widget.winId()), root(), 0, 0);
    xcb_translate_coordinates_reply_t* reply = xcb_translate_coordinates_reply(connection(), cookie, nullptr);
    const QPoint position = reply ? QPoint(reply->dst_x, reply->dst_y) : QPoint(-1, -1);
    free(reply);
    return position;
}

// Lower in the list is lower on screen.
int stackingIndex(const QWidget& widget)
{
    const std::vector<uint32_t> stack = property(root(), "_NET_CLIENT_LIST_STACKING", XCB_ATOM_WINDOW);
    const auto found = std::find(stack.begin(), stack.end(), uint32_t(widget.winId()));
    return found == stack.end() ? -1 : int(found - stack.begin());
}

bool click(QPoint at)
{
    return QProcess::execute(QStringLiteral("xdotool"),
               { QStringLiteral("mousemove"), QString::number(at.x()), QString::number(at.y()), QStringLiteral("click"),
                   QStringLiteral("1") })
        == 0;
}

class BannerX11Test : public testing::Test {
protected:
    void SetUp() override
    {
        if (QGuiApplication::platformName() != QLatin1String("xcb"))
            GTEST_SKIP() << "needs an X11 display";
        ASSERT_NE(atom("_NET_ACTIVE_WINDOW"), xcb_atom_t(XCB_ATOM_NONE));
    }
};

}

TEST_F(BannerX11Test, HangsUnderTheAnchorStaysOnTopAndNeverTakesTheFocus)
{
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();

    // The user works in a normal window that covers the place where the banner will hang.
    QWidget work;
    work.setWindowTitle(QStringLiteral("Work"));
    work.setGeometry(area.x() + area.width() - 700, area.y() + 40, 600, 500);
    work.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&work));
    work.activateWindow();
    ASSERT_TRUE(waitUntil([&] { return activeWindow() == xcb_window_t(work.winId()); }, 5s));

    X11FloatingWindowHints hints;
    BannerPanel banner(&hints);
    auto* content = new QWidget;
    content->setMinimumSize(10, 10);
    banner.setHostedView(content);
    const QRect anchor(area.x() + area.width() - 300, area.y(), 24, 24);
    banner.showUnder(anchor, QSizeF(360, 216));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&banner));

    const QPoint expected(anchor.center().x() + 1 - 180, anchor.bottom() + 1 + 5);
    EXPECT_TRUE(waitUntil([&] { return screenPosition(banner) == expected; }, 5s))
        << "at " << screenPosition(banner).x() << "," << screenPosition(banner).y();
    EXPECT_EQ(banner.size(), QSize(360, 216));
    EXPECT_TRUE(hasState(banner, "_NET_WM_STATE_ABOVE"));
    // Every workspace: openbox keeps this on the desktop number rather than a STICKY state.
    EXPECT_EQ(property(xcb_window_t(banner.winId()), "_NET_WM_DESKTOP", XCB_ATOM_CARDINAL),
        std::vector<uint32_t> { 0xFFFFFFFF });
    EXPECT_TRUE(hasState(banner, "_NET_WM_STATE_SKIP_TASKBAR"));
    EXPECT_EQ(activeWindow(), xcb_window_t(work.winId())) << "showing took the focus";

    // The normal window comes forward again; the banner stays above it.
    work.raise();
    work.activateWindow();
    runEventLoop(200ms);
    EXPECT_TRUE(waitUntil([&] { return stackingIndex(banner) > stackingIndex(work); }, 5s));

    ASSERT_TRUE(click(expected + QPoint(180, 108)));
    runEventLoop(300ms);
    EXPECT_EQ(activeWindow(), xcb_window_t(work.winId())) << "clicking the banner took the focus";
    EXPECT_TRUE(banner.isVisible());
}
