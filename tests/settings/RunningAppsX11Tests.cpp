/*
 * Runs the picker's listing against a live X server. The tests create windows with chosen WM_CLASS
 * and state properties, then poll the X11 source until the pickable list matches the expected one.
 * The source resolves windows through a desktop-entry index built from a temporary data folder. A
 * second test feeds a hand-built _NET_WM_ICON value to the icon decoder.
 */
#include "model/L10n.h"
#include "platform/AppAliases.h"
#include "platform/DesktopAppResolver.h"
#include "platform/DesktopEntryIndex.h"
#include "platform/X11RunningApplications.h"
#include "platform/XcbConnection.h"
#include "settings/RunningAppList.h"
#include "support/PlatformTestKit.h"
#include "support/TestEnvironment.h"

#include <QTemporaryDir>
#include <QTest>
#include <QWidget>
#include <gmock/gmock.h>

// The picker's listing against a real X server (a private Xvfb with openbox, which keeps the root
// window's _NET_CLIENT_LIST), over windows this test makes.

namespace {

using namespace std::chrono_literals;

void setProperty(xcb_window_t window, const char* name, const char* type, uint8_t format, const QByteArray& value)
{
    // Each call opens a connection of its own, and the checked request reports any error from the
    // server at once.
    std::unique_ptr<XcbConnection> connection = XcbConnection::open();
    ASSERT_TRUE(connection);
    xcb_connection_t* c = connection->get();
    // The length is given in units of the format: 4 bytes at format 32 is one element, and a
    // string at format 8 is one element per byte.
    xcb_void_cookie_t cookie = xcb_change_property_checked(c, XCB_PROP_MODE_REPLACE, window, connection->atom(name),
        connection->atom(type), format, uint32_t(value.size() / (format / 8)), value.constData());
    xcb_generic_error_t* error = xcb_request_check(c, cookie);
    EXPECT_EQ(error, nullptr) << name;
    std::free(error);
}

// A top-level window that names its application through WM_CLASS before it is mapped.
std::unique_ptr<QWidget> makeWindow(const QByteArray& wmClass, Qt::WindowFlags flags = Qt::Window)
{
    auto window = std::make_unique<QWidget>(nullptr, flags);
    window->resize(200, 120);
    // The class is set before show(), so the window names its application before it is mapped.
    setProperty(xcb_window_t(window->winId()), "WM_CLASS", "STRING", 8, wmClass);
    window->show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    return window;
}

QStringList pickable(X11RunningApplications& source)
{
    QStringList result;
    for (const RunningApplicationInfo& app : RunningAppList::pickable(source.runningApplications()))
        result.append(*app.bundleIdentifier + u':' + *app.localizedName);
    return result;
}

}

TEST(RunningAppsX11Test, ListsTheTestsOwnWindowsAndRefusesAPathInTheClass)
{
    L10n::setLocale(QLocale(QStringLiteral("en_US")));
    TempXdgDirs xdg;
    QTemporaryDir system;
    // Pointing XDG_DATA_DIRS at an empty folder means only the test's own desktop entry can be
    // found.
    ScopedEnvironmentVariable dataDirs { "XDG_DATA_DIRS", system.path().toUtf8() };
    // StartupWMClass=ExampleEditor matches the class of the editor windows, which resolve to this
    // entry's identifier and name.
    writeTextFile(xdg.dataHome() + "/applications/org.example.Editor.desktop",
        "[Desktop Entry]\nType=Application\nName=Example Editor\nExec=/opt/example/editor\n"
        "StartupWMClass=ExampleEditor\n");
    DesktopEntryIndex index;
    DesktopAppResolver resolver(index, AppAliases::builtIn());
    std::unique_ptr<X11RunningApplications> source = X11RunningApplications::create(resolver);
    ASSERT_TRUE(source) << "needs an X server";

    // WM_CLASS is an instance name and a class name, each followed by a NUL: 13 + 1 + 13 + 1 = 28
    // bytes. The two editor windows must give a single entry.
    std::unique_ptr<QWidget> editor = makeWindow(QByteArray("exampleeditor\0ExampleEditor\0", 28));
    std::unique_ptr<QWidget> secondEditor = makeWindow(QByteArray("exampleeditor\0ExampleEditor\0", 28));
    std::unique_ptr<QWidget> notes = makeWindow(QByteArray("notes\0Notes\0", 12));
    std::unique_ptr<QWidget> sneaky = makeWindow(QByteArray("sneaky\0../../bin/sh\0", 20));
    // A window that asks to stay out of the taskbar.
    std::unique_ptr<QWidget> helper = makeWindow(QByteArray("helper\0Helper\0", 14));
    // The atom is passed as one 32-bit value in the machine's byte order, which is the form format
    // 32 expects.
    const QByteArray skipTaskbar = [] {
        std::unique_ptr<XcbConnection> connection = XcbConnection::open();
        const uint32_t atom = connection->atom("_NET_WM_STATE_SKIP_TASKBAR");
        return QByteArray(reinterpret_cast<const char*>(&atom), sizeof atom);
    }();
    setProperty(xcb_window_t(helper->winId()), "_NET_WM_STATE", "ATOM", 32, skipTaskbar);

    // Notes has no desktop entry, so its class serves as both identifier and name. The sneaky
    // window and the skip-taskbar helper are both left out.
    const QStringList expected { "org.example.Editor:Example Editor", "Notes:Notes" };
    QStringList listed;
    // Polls for up to five seconds, and prints the last listing if the lists never match.
    EXPECT_TRUE(waitUntil(
        [&] {
            listed = pickable(*source);
            return listed == expected;
        },
        5s))
        << listed.join(u'|').toStdString();

    // The window with a path in its class is listed by the window manager, but never offered.
    bool sawSneaky = false;
    // The path-like class shows up as a name in the source's raw list, so it is RunningAppList
    // that leaves it out.
    for (const RunningApplicationInfo& app : source->runningApplications())
        sawSneaky = sawSneaky || app.localizedName == QStringLiteral("../../bin/sh");
    EXPECT_TRUE(sawSneaky);
    // Puts back the default locale, so later tests do not run in en_US.
    L10n::setLocale(QLocale());
}

TEST(RunningAppsX11Test, IconPropertyGivesTheClosestLargerImage)
{
    // Two images, 16 and 48 px square, as a client writes them; a truncated third is ignored.
    QByteArray value;
    // Each image in the property is a width, a height, then width × height ARGB words.
    auto put = [&value](uint32_t word) { value.append(reinterpret_cast<const char*>(&word), sizeof word); };
    for (uint32_t side : { 16U, 48U }) {
        put(side);
        put(side);
        for (uint32_t i = 0; i < side * side; ++i)
            put(side == 48 ? 0xff00ff00 : 0xffff0000);
    }
    put(1000);
    put(1000);
    // 48 px is the smallest image at least 44 px, so its green (0xff00ff00) is scaled down to 44.
    // The 1000 × 1000 header with no pixels after it is passed over.
    const std::optional<QImage> icon = X11RunningApplications::iconFromProperty(value, 44);
    ASSERT_TRUE(icon);
    EXPECT_EQ(icon->size(), QSize(44, 44));
    EXPECT_EQ(icon->pixelColor(20, 20), QColor(0, 255, 0));
    // A single zero word, less than one image header, gives no image.
    EXPECT_FALSE(X11RunningApplications::iconFromProperty(QByteArray(4, '\0'), 44));
}
