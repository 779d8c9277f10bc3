#include "../entry/SorvaneProcess.h"
#include "model/UserDefaults.h"
#include "platform/XcbConnection.h"
#include "support/TestEnvironment.h"

#include <QDir>
#include <QProcess>
#include <csignal>
#include <gtest/gtest.h>
#include <xcb/xcb.h>

// The real program on a fresh profile under a private X server with a window manager and a tray host:
// the first launch opens the welcome tour, finishing it is remembered, and the next launch goes
// straight to the tray.

namespace {

using namespace std::chrono_literals;

const QByteArray tourTitle("Welcome to Sorvane");

std::optional<QByteArray> stringProperty(xcb_connection_t* c, xcb_window_t window, xcb_atom_t property)
{
    std::unique_ptr<xcb_get_property_reply_t, decltype(&std::free)> reply(
        xcb_get_property_reply(c, xcb_get_property(c, 0, window, property, XCB_GET_PROPERTY_TYPE_ANY, 0, 256), nullptr),
        &std::free);
    if (!reply || xcb_get_property_value_length(reply.get()) <= 0)
        return std::nullopt;
    return QByteArray(
        static_cast<const char*>(xcb_get_property_value(reply.get())), xcb_get_property_value_length(reply.get()));
}

bool isViewable(xcb_connection_t* c, xcb_window_t window)
{
    std::unique_ptr<xcb_get_window_attributes_reply_t, decltype(&std::free)> attributes(
        xcb_get_window_attributes_reply(c, xcb_get_window_attributes(c, window), nullptr), &std::free);
    return attributes && attributes->map_state == XCB_MAP_STATE_VIEWABLE;
}

// The mapped window titled like the tour, searched through the whole tree (the window manager
// reparents it into its frame).
std::optional<xcb_window_t> findTourWindow(xcb_connection_t* c, xcb_window_t window)
{
    if (stringProperty(c, window, XCB_ATOM_WM_NAME) == tourTitle && isViewable(c, window))
        return window;
    std::unique_ptr<xcb_query_tree_reply_t, decltype(&std::free)> tree(
        xcb_query_tree_reply(c, xcb_query_tree(c, window), nullptr), &std::free);
    if (!tree)
        return std::nullopt;
    const xcb_window_t* children = xcb_query_tree_children(tree.get());
    for (int i = 0; i < xcb_query_tree_children_length(tree.get()); ++i) {
        if (auto found = findTourWindow(c, children[i]))
            return found;
    }
    return std::nullopt;
}

class TourProcessTest : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_FALSE(SorvaneProcess::binary().isEmpty());
        startTrayHost(m_tray);
        m_connection = XcbConnection::open();
        ASSERT_TRUE(m_connection);
        sorvane.environment().insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), QStringLiteral("disabled:"));
        // Pages switch at once, so each click lands on a settled page.
        sorvane.environment().insert(QStringLiteral("SORVANE_REDUCE_MOTION"), QStringLiteral("1"));
    }

    void TearDown() override
    {
        m_tray.terminate();
        m_tray.waitForFinished(5000);
    }

    std::optional<xcb_window_t> tourWindow()
    {
        xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(m_connection->get())).data;
        return findTourWindow(m_connection->get(), screen->root);
    }

    // The program's own defaults, read afresh.
    static std::optional<qint64> savedStep()
    {
        UserDefaults defaults(UserDefaults::standardPath());
        return defaults.integerValue(QStringLiteral("onboardingTourSavedStep"));
    }

    TempXdgDirs dirs;
    SorvaneProcess sorvane;
    std::unique_ptr<XcbConnection> m_connection;

private:
    QProcess m_tray;
};

}

TEST_F(TourProcessTest, FirstLaunchShowsTheTourAndAFinishedTourStaysClosed)
{
    sorvane.start();
    ASSERT_TRUE(runUntil([this] { return tourWindow().has_value(); }, 30s)) << "no tour window\n"
                                                                            << sorvane.standardError().toStdString();
    const xcb_window_t window = *tourWindow();

    // The primary button sits at the bottom right of the 640 x 720 page; five presses reach the last
    // page, the sixth is "Get started".
    const QString id = QString::number(window);
    for (int step = 1; step <= 5; ++step) {
        xdotool({ "mousemove", "--window", id, "590", "679", "click", "1" });
        ASSERT_TRUE(runUntil([step] { return savedStep() == step; }, 10s)) << "stuck before step " << step;
    }
    xdotool({ "mousemove", "--window", id, "590", "679", "click", "1" });
    ASSERT_TRUE(runUntil([this] { return !tourWindow().has_value(); }, 10s)) << "the tour stayed open";
    UserDefaults defaults(UserDefaults::standardPath());
    EXPECT_EQ(defaults.boolValue(QStringLiteral("hasCompletedOnboardingTour")), true);
    EXPECT_FALSE(savedStep().has_value());

    sorvane.signal(SIGTERM);
    ASSERT_TRUE(sorvane.waitForExit(5s));

    sorvane.start();
    ASSERT_TRUE(sorvane.waitForStandardError(QStringLiteral("Sensing:"), 30s)) << sorvane.standardError().toStdString();
    // The tour would show 0.35 s after launch; give it ample time to (wrongly) appear.
    EXPECT_FALSE(runUntil([this] { return tourWindow().has_value(); }, 3s)) << "the finished tour came back";
    sorvane.signal(SIGTERM);
    ASSERT_TRUE(sorvane.waitForExit(5s));
}
