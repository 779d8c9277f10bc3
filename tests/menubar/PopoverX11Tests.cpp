#include "PopoverRig.h"
#include "menubar/ContextMenuActions.h"
#include "menubar/MenuBarContextMenu.h"
#include "menubar/MenuBarController.h"
#include "menubar/MenuBarPopoverPanel.h"
#include "menubar/MenuBarRootView.h"
#include "menubar/PopoverGeometry.h"
#include "platform/ToolkitX11.h"
#include "platform/X11FloatingWindowHints.h"
#include "platform/XInputEventSource.h"
#include "platform/XcbConnection.h"

#include <QCoreApplication>
#include <QCursor>
#include <QDir>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QImage>
#include <QList>
#include <QMenu>
#include <QPainter>
#include <QPixmap>
#include <QProcess>
#include <QScreen>
#include <QStyleHints>
#include <QSystemTrayIcon>
#include <QWindow>
#include <algorithm>
#include <cstdlib>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <xcb/shape.h>
#include <xcb/xcb.h>

// These tests drive a real X server (a private Xvfb with openbox) with a tray host (trayer) and
// xdotool, whose clicks reach the tray icon and the windows as a user's would. Every wait ends once
// what it waits for holds, however long the window manager and the other processes take on a loaded
// machine; the limits only decide when to give up.
namespace {

constexpr int patienceMs = 30000;
// The tray host's height; it stands at the top right of the screen.
constexpr int trayHeight = 24;
// Inside the window another application shows.
constexpr QPoint otherApplicationPoint { 90, 520 };

void run(const QString& program, const QStringList& arguments)
{
    QProcess process;
    process.start(program, arguments);
    ASSERT_TRUE(process.waitForFinished(patienceMs)) << qPrintable(program);
}

void clickAt(QPoint global)
{
    run(QStringLiteral("xdotool"),
        { QStringLiteral("mousemove"), QString::number(global.x()), QString::number(global.y()),
            QStringLiteral("click"), QStringLiteral("1") });
}

bool waitFor(const std::function<bool()>& condition, int milliseconds = patienceMs)
{
    QElapsedTimer timer;
    timer.start();
    while (!condition()) {
        if (timer.elapsed() > milliseconds)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    return true;
}

// The window the window manager calls active, from the root window's _NET_ACTIVE_WINDOW.
quint64 activeWindow()
{
    QProcess process;
    process.start(QStringLiteral("xprop"), { QStringLiteral("-root"), QStringLiteral("_NET_ACTIVE_WINDOW") });
    process.waitForFinished(patienceMs);
    const QString output = QString::fromLatin1(process.readAllStandardOutput());
    const qsizetype hash = output.indexOf(QLatin1Char('#'));
    if (hash < 0)
        return 0;
    bool ok = false;
    const quint64 id = output.mid(hash + 1).trimmed().section(QLatin1Char(','), 0, 0).toULongLong(&ok, 16);
    return ok ? id : 0;
}

// What xprop prints for a window's property, e.g. "_NET_WM_DESKTOP(CARDINAL) = 4294967295".
QByteArray windowProperty(WId window, const char* name)
{
    QProcess process;
    process.start(
        QStringLiteral("xprop"), { QStringLiteral("-id"), QString::number(window), QString::fromLatin1(name) });
    process.waitForFinished(patienceMs);
    return process.readAllStandardOutput().trimmed();
}

// Above, on every workspace (openbox keeps that as the desktop number, not a STICKY state) and out of
// the taskbar and pager, once the window manager has settled the window's states.
void expectFloatingHints(WId window)
{
    const std::initializer_list<const char*> wanted { "_NET_WM_STATE_ABOVE", "_NET_WM_STATE_SKIP_TASKBAR",
        "_NET_WM_STATE_SKIP_PAGER" };
    QByteArray states;
    QByteArray desktop;
    waitFor([&] {
        states = windowProperty(window, "_NET_WM_STATE");
        desktop = windowProperty(window, "_NET_WM_DESKTOP");
        return desktop.endsWith("= 4294967295")
            && std::all_of(wanted.begin(), wanted.end(), [&](const char* state) { return states.contains(state); });
    });
    for (const char* state : wanted)
        EXPECT_TRUE(states.contains(state)) << state << " missing from " << states.constData();
    EXPECT_TRUE(desktop.endsWith("= 4294967295")) << "on every workspace";
}

// The window the window manager has put around ours (the root when it has none).
xcb_window_t frameOf(WId window)
{
    xcb_connection_t* connection = toolkitX11Connection();
    std::unique_ptr<xcb_query_tree_reply_t, decltype(&std::free)> tree(
        xcb_query_tree_reply(connection, xcb_query_tree(connection, xcb_window_t(window)), nullptr), &std::free);
    return tree ? tree->parent : xcb_window_t(XCB_WINDOW_NONE);
}

// A tray host at the top right of the screen, ended with the test.
struct TrayHost {
    TrayHost()
    {
        process.start(QStringLiteral("trayer"),
            { QStringLiteral("--edge"), QStringLiteral("top"), QStringLiteral("--align"), QStringLiteral("right"),
                QStringLiteral("--widthtype"), QStringLiteral("request"), QStringLiteral("--height"),
                QString::number(trayHeight), QStringLiteral("--SetDockType"), QStringLiteral("true") });
        process.waitForStarted(patienceMs);
    }
    ~TrayHost()
    {
        process.terminate();
        process.waitForFinished(3000);
    }
    QProcess process;
};

// The windows the X server shows at the point, from the top-level down to the innermost one, which a
// press there goes to.
QList<xcb_window_t> windowsAt(XcbConnection& x11, QPoint global)
{
    QList<xcb_window_t> windows;
    xcb_window_t window = x11.root();
    for (;;) {
        std::unique_ptr<xcb_translate_coordinates_reply_t, decltype(&std::free)> reply(
            xcb_translate_coordinates_reply(x11.get(),
                xcb_translate_coordinates(x11.get(), x11.root(), window, int16_t(global.x()), int16_t(global.y())),
                nullptr),
            &std::free);
        if (!reply || reply->child == XCB_WINDOW_NONE)
            return windows;
        window = reply->child;
        windows.append(window);
    }
}

// The instance name (WM_CLASS) of the application whose window the X server shows at the point.
QString applicationAt(XcbConnection& x11, QPoint global)
{
    for (const xcb_window_t window : windowsAt(x11, global)) {
        if (const std::optional<QString> name = x11.textProperty(window, XCB_ATOM_WM_CLASS))
            return *name;
    }
    return {};
}

bool isOwnWindow(xcb_window_t window)
{
    const QList<QWindow*> windows = QGuiApplication::allWindows();
    return std::any_of(
        windows.begin(), windows.end(), [window](QWindow* own) { return own->handle() && own->winId() == window; });
}

// A tray icon docked in the tray host, which resizes and moves itself once the icon docks.
struct DockedIcon {
    DockedIcon()
    {
        QPixmap pixmap(22, 22);
        pixmap.fill(Qt::transparent);
        {
            QPainter painter(&pixmap);
            painter.setBrush(Qt::white);
            painter.drawEllipse(3, 3, 16, 16);
        }
        icon.setIcon(QIcon(pixmap));
        icon.show();
    }
    // Waits until the tray host stands where it asked to, at the screen's top right and one icon wide,
    // with the icon inside: only then does a click at the icon's centre reach it. Until the window
    // manager has answered the host's requests, the host and the icon in it still move.
    bool settle(XcbConnection& x11)
    {
        const QRect screen = QGuiApplication::primaryScreen()->geometry();
        const QRect corner(screen.right() - trayHeight + 1, screen.top(), trayHeight, trayHeight);
        return waitFor([&] {
            const QRect at = icon.geometry();
            const QList<xcb_window_t> below = windowsAt(x11, at.center());
            return corner.contains(at) && !below.isEmpty() && isOwnWindow(below.last());
        });
    }
    QSystemTrayIcon icon;
};

// Plays a compositing manager's part: owns the selection _NET_WM_CM_S<screen> until destroyed, when
// its connection closes.
struct CompositorSelectionOwner {
    CompositorSelectionOwner()
    {
        int screenNumber = 0;
        connection = xcb_connect(nullptr, &screenNumber);
        xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(connection));
        for (int skip = screenNumber; skip > 0 && screens.rem > 1; --skip)
            xcb_screen_next(&screens);
        const xcb_window_t window = xcb_generate_id(connection);
        xcb_create_window(connection, XCB_COPY_FROM_PARENT, window, screens.data->root, -1, -1, 1, 1, 0,
            XCB_WINDOW_CLASS_INPUT_ONLY, XCB_COPY_FROM_PARENT, 0, nullptr);
        const QByteArray name = "_NET_WM_CM_S" + QByteArray::number(screenNumber);
        xcb_set_selection_owner(connection, window, internX11Atom(connection, name.constData()), XCB_CURRENT_TIME);
        xcb_flush(connection);
    }
    ~CompositorSelectionOwner() { xcb_disconnect(connection); }
    CompositorSelectionOwner(const CompositorSelectionOwner&) = delete;
    CompositorSelectionOwner& operator=(const CompositorSelectionOwner&) = delete;

    xcb_connection_t* connection { nullptr };
};

// Whether the X server holds a bounding shape (a mask) for the window.
bool isBoundingShaped(WId window)
{
    xcb_connection_t* connection = toolkitX11Connection();
    std::unique_ptr<xcb_shape_query_extents_reply_t, decltype(&std::free)> reply(
        xcb_shape_query_extents_reply(connection, xcb_shape_query_extents(connection, xcb_window_t(window)), nullptr),
        &std::free);
    return reply && reply->bounding_shaped;
}

// The rectangles of the window's input region, in device pixels of the window.
QList<QRect> inputRegion(WId window)
{
    xcb_connection_t* connection = toolkitX11Connection();
    std::unique_ptr<xcb_shape_get_rectangles_reply_t, decltype(&std::free)> reply(
        xcb_shape_get_rectangles_reply(
            connection, xcb_shape_get_rectangles(connection, xcb_window_t(window), XCB_SHAPE_SK_INPUT), nullptr),
        &std::free);
    QList<QRect> rectangles;
    if (!reply)
        return rectangles;
    const xcb_rectangle_t* items = xcb_shape_get_rectangles_rectangles(reply.get());
    for (int i = 0; i < xcb_shape_get_rectangles_rectangles_length(reply.get()); ++i)
        rectangles.append(QRect(items[i].x, items[i].y, items[i].width, items[i].height));
    return rectangles;
}

// The shown panel as it draws itself, written beside the test as PNG at the screen's pixel ratio.
QImage saveScreen(QWidget& window, const QString& name)
{
    const QImage image = window.grab().toImage();
    const QDir folder(QCoreApplication::applicationDirPath() + QStringLiteral("/popover-x11-screens"));
    folder.mkpath(QStringLiteral("."));
    image.save(folder.filePath(QStringLiteral("%1@%2x.png").arg(name).arg(image.devicePixelRatio())));
    return image;
}

}

// A docked tray icon whose left click toggles a prewarmed popover, the popover's window hints, and
// another application's window at (60, 500).
class TrayPopoverTest : public testing::Test {
protected:
    void SetUp() override
    {
        if (QGuiApplication::platformName() != QLatin1String("xcb"))
            GTEST_SKIP() << "needs an X server";
        x11 = XcbConnection::open();
        ASSERT_TRUE(x11);
        tray = std::make_unique<TrayHost>();
        ASSERT_TRUE(waitFor([] { return QSystemTrayIcon::isSystemTrayAvailable(); })) << "trayer did not come up";
        docked = std::make_unique<DockedIcon>();
        ASSERT_TRUE(docked->settle(*x11)) << "the icon never settled in the tray";
        p = std::make_unique<PopoverRig>();
        p->host->setAnchorProvider([this]() -> std::optional<QRect> { return icon().geometry(); });
        p->host->setWindowHints(&hints);
        QObject::connect(&icon(), &QSystemTrayIcon::activated, [this](QSystemTrayIcon::ActivationReason reason) {
            if (reason == QSystemTrayIcon::Trigger)
                p->host->handleStatusItemClick();
        });
        bool prewarmed = false;
        p->host->prewarm([&] { prewarmed = true; });
        ASSERT_TRUE(waitFor([&] { return prewarmed; }));
        other.start(QStringLiteral("xmessage"),
            { QStringLiteral("-geometry"), QStringLiteral("300x100+60+500"), QStringLiteral("another application") });
        ASSERT_TRUE(other.waitForStarted(patienceMs));
        // A click there reaches the other application only once the window manager has shown its window.
        ASSERT_TRUE(waitFor([this] { return applicationAt(*x11, otherApplicationPoint) == QLatin1String("xmessage"); }))
            << "the other application's window never showed";
    }
    void TearDown() override
    {
        other.kill();
        other.waitForFinished(3000);
    }

    QSystemTrayIcon& icon() { return docked->icon; }
    // Two clicks on the icon farther apart than a double click, as two separate clicks are.
    static void waitOutDoubleClick()
    {
        waitFor([] { return false; }, QGuiApplication::styleHints()->mouseDoubleClickInterval() + 100);
    }

    std::unique_ptr<XcbConnection> x11;
    std::unique_ptr<TrayHost> tray;
    std::unique_ptr<DockedIcon> docked;
    // The sensing connection, which also reports presses in every application; it outlives the popover.
    XInputEventSource presses;
    std::unique_ptr<PopoverRig> p;
    X11FloatingWindowHints hints;
    QProcess other;
};

TEST_F(TrayPopoverTest, TrayClickOpensThePanelUnderTheIconActiveAndOutsideClickOrSecondClickCloses)
{
    QSystemTrayIcon& icon = this->icon();
    ASSERT_TRUE(waitFor([] { return activeWindow() != 0; }));

    clickAt(icon.geometry().center());
    ASSERT_TRUE(waitFor([&] { return p->host->isShown(); }))
        << "a click on the icon opens the popover; clicked at " << icon.geometry().center().x() << ","
        << icon.geometry().center().y() << ", pointer at " << QCursor::pos().x() << "," << QCursor::pos().y();
    MenuBarPopoverPanel& panel = p->panel();
    const QRect expected
        = PopoverGeometry::frame(icon.geometry(), panel.size(), QGuiApplication::primaryScreen()->availableGeometry());
    EXPECT_TRUE(waitFor([&] { return panel.frameGeometry().topLeft() == expected.topLeft(); }))
        << "at " << panel.frameGeometry().x() << "," << panel.frameGeometry().y() << ", wanted " << expected.x() << ","
        << expected.y();
    EXPECT_GE(panel.frameGeometry().top(), icon.geometry().bottom()) << "under the icon";
    EXPECT_TRUE(waitFor([&] { return activeWindow() == panel.winId(); })) << "the panel is the active window";
    expectFloatingHints(panel.winId());

    // A click on another application's window takes the focus from the popover, which closes.
    clickAt(otherApplicationPoint);
    EXPECT_TRUE(waitFor([&] { return !p->host->isShown(); })) << "a click outside closes the popover";
    EXPECT_FALSE(p->state().isPopoverPanelVisible());

    // The click on the other window never reaches the icon: a click on the icon within the double-click
    // interval of the first one would be its double click, which does not toggle.
    waitOutDoubleClick();
    clickAt(icon.geometry().center());
    ASSERT_TRUE(waitFor([&] { return p->host->isShown(); }));
    EXPECT_TRUE(waitFor([&] { return activeWindow() == panel.winId(); }));
    expectFloatingHints(panel.winId());
    waitOutDoubleClick();
    clickAt(icon.geometry().center());
    EXPECT_TRUE(waitFor([&] { return !p->host->isShown(); })) << "a second click on the icon closes it";
    EXPECT_FALSE(waitFor([&] { return p->host->isShown(); }, 600)) << "and it stays closed";
}

// The XEmbed tray pops our own menu at the pointer on a right click; it opens 4 px below the pointer.
TEST_F(TrayPopoverTest, ARightClickOpensTheMenuFourPixelsBelowThePointer)
{
    MenuBarController menuBar;
    ContextMenuActions actions(
        *p->rig.state, menuBar, p->rig.application, p->rig.clock, ContextMenuActions::Windows {});
    MenuBarContextMenu contextMenu(*p->rig.state, menuBar.popoverSuppression(), actions);
    icon().setContextMenu(contextMenu.menu());
    QMenu& menu = *contextMenu.menu();

    const QPoint pointer = icon().geometry().center();
    run(QStringLiteral("xdotool"),
        { QStringLiteral("mousemove"), QString::number(pointer.x()), QString::number(pointer.y()),
            QStringLiteral("click"), QStringLiteral("3") });
    ASSERT_TRUE(waitFor([&] { return menu.isVisible(); })) << "a right click opens the menu";
    EXPECT_TRUE(waitFor([&] { return menu.frameGeometry().top() == pointer.y() + MenuBarContextMenu::pointerOffset; }))
        << "top at " << menu.frameGeometry().top() << ", pointer at " << pointer.y();
    // At the screen's right edge the menu moves left as far as it must.
    EXPECT_TRUE(menu.frameGeometry().left() <= pointer.x() && pointer.x() <= menu.frameGeometry().right());
    saveScreen(menu, QStringLiteral("tray-menu"));
    menu.hide();
    icon().setContextMenu(nullptr);
}

TEST_F(TrayPopoverTest, AClickInAnotherApplicationClosesThePopoverWithoutFocusAClickOnItOrTheIconDoesNot)
{
    QSystemTrayIcon& icon = this->icon();
    p->host->setGlobalPressSource(&presses);
    // As under a window manager that never gives the popover the focus: no focus loss can close it.
    MenuBarPopoverPanel& panel = p->panel();
    panel.setWindowFlag(Qt::WindowDoesNotAcceptFocus);
    int outsideClicks = 0;
    QObject::connect(&panel, &MenuBarPopoverPanel::outsideClicked, [&] { ++outsideClicks; });
    ASSERT_TRUE(waitFor([] { return activeWindow() != 0; }));

    clickAt(icon.geometry().center());
    ASSERT_TRUE(waitFor([&] { return p->host->isShown() && panel.windowHandle()->isExposed(); }));
    waitFor([] { return false; }, 300);
    ASSERT_NE(activeWindow(), panel.winId()) << "the popover must show without the focus";
    EXPECT_TRUE(presses.isWatchingPresses()) << "presses are watched while the popover shows";

    // On the popover itself (the selected tab's button, which changes nothing): it stays.
    clickAt(panel.contentFrame().topLeft() + QPoint(60, 30));
    EXPECT_FALSE(waitFor([&] { return !p->host->isShown(); }, 600)) << "a click inside keeps the popover";
    EXPECT_EQ(outsideClicks, 0);

    // Into another application, which takes the focus from nobody of ours: the popover closes.
    clickAt(otherApplicationPoint);
    EXPECT_TRUE(waitFor([&] { return !p->host->isShown(); })) << "a click in another application closes it";
    EXPECT_EQ(outsideClicks, 1);
    EXPECT_FALSE(presses.isWatchingPresses()) << "and the watch ends with the popover";

    // On the tray icon: the icon's own click closes it, once, and nothing reopens it.
    waitOutDoubleClick();
    clickAt(icon.geometry().center());
    ASSERT_TRUE(waitFor([&] { return p->host->isShown(); }));
    waitOutDoubleClick();
    clickAt(icon.geometry().center());
    EXPECT_TRUE(waitFor([&] { return !p->host->isShown(); })) << "a click on the icon toggles it closed";
    EXPECT_FALSE(waitFor([&] { return p->host->isShown(); }, 600)) << "and it stays closed";
    EXPECT_EQ(outsideClicks, 1) << "the icon's click is not a click outside";
}

// Hidden and shown again before the window manager has taken in the hiding (the server holds the window
// manager back meanwhile), the popover keeps its hints, which the manager wipes when it lets go of a window.
TEST(PopoverX11Test, APopoverShownAgainBeforeTheWindowManagerLetGoOfItKeepsItsHints)
{
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        GTEST_SKIP() << "needs an X server";
    X11FloatingWindowHints hints;
    PopoverRig p;
    p.host->setWindowHints(&hints);
    p.host->show();
    MenuBarPopoverPanel& panel = p.panel();
    xcb_connection_t* connection = toolkitX11Connection();
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
    ASSERT_TRUE(waitFor([&] { return frameOf(panel.winId()) != root; })) << "the window manager takes the popover";
    expectFloatingHints(panel.winId());

    const xcb_window_t firstFrame = frameOf(panel.winId());
    xcb_grab_server(connection);
    p.host->close();
    p.host->show();
    xcb_ungrab_server(connection);
    xcb_flush(connection);
    ASSERT_TRUE(waitFor([&] {
        const xcb_window_t frame = frameOf(panel.winId());
        return frame != firstFrame && frame != root;
    })) << "the window manager takes the popover anew";
    expectFloatingHints(panel.winId());
}

TEST(PopoverX11Test, TheMaskGoesWhileACompositingManagerRunsAndTheShadowShows)
{
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        GTEST_SKIP() << "needs an X server";
    X11FloatingWindowHints hints;
    ASSERT_FALSE(hints.hasCompositor()) << "the private X server starts without a compositing manager";
    PopoverRig p;
    p.host->setWindowHints(&hints);
    p.host->prewarm();
    PopoverRig::drainEvents();
    p.host->show();
    MenuBarPopoverPanel& panel = p.panel();
    ASSERT_TRUE(waitFor([&] { return panel.windowHandle() && panel.windowHandle()->isExposed(); }));
    PopoverRig::drainEvents();
    const QRect content = panel.contentFrame();

    // Without a compositor: opaque, shaped by the mask, the window is the content.
    EXPECT_EQ(panel.compositing(), false);
    EXPECT_FALSE(panel.mask().isEmpty());
    EXPECT_TRUE(isBoundingShaped(panel.winId()));
    EXPECT_EQ(panel.geometry(), content);
    saveScreen(panel, QStringLiteral("popover-without-compositor"));

    {
        // A compositing manager starts.
        CompositorSelectionOwner compositor;
        ASSERT_TRUE(waitFor([&] { return panel.compositing() == true; })) << "the panel follows the selection";
        PopoverRig::drainEvents();
        EXPECT_TRUE(hints.hasCompositor());
        EXPECT_TRUE(panel.mask().isEmpty());
        EXPECT_FALSE(isBoundingShaped(panel.winId())) << "no one-bit outline cuts the corners";
        EXPECT_EQ(panel.contentFrame(), content) << "the content stays where it was";
        EXPECT_EQ(panel.geometry(), content.marginsAdded(panel.shadowMargins()));
        ASSERT_GT(panel.shadowMargins().bottom(), 0);
        const double pixels = panel.devicePixelRatioF();
        const QRect contentInWindow(QPoint(panel.shadowMargins().left(), panel.shadowMargins().top()), content.size());
        EXPECT_EQ(inputRegion(panel.winId()),
            QList<QRect> {
                QRectF(QRectF(contentInWindow).topLeft() * pixels, QSizeF(contentInWindow.size()) * pixels).toRect() })
            << "presses on the shadow go to what lies below";

        const QImage screen = saveScreen(panel, QStringLiteral("popover-with-compositor"));
        const double ratio = screen.devicePixelRatio();
        const auto alphaAt = [&](QPointF logical) { return qAlpha(screen.pixel((logical * ratio).toPoint())); };
        const QPoint inside = content.topLeft() - panel.geometry().topLeft();
        const QRect local(inside, content.size());
        // The shadow: faint below the content, fading out towards the window's edge.
        const double below = local.bottom() + 1 + 4;
        EXPECT_GT(alphaAt(QPointF(local.center().x(), below)), 20) << "a shadow under the panel";
        EXPECT_LT(alphaAt(QPointF(local.center().x(), below)), 200) << "a soft one";
        EXPECT_LT(
            alphaAt(QPointF(local.center().x(), panel.height() - 1)), alphaAt(QPointF(local.center().x(), below)));
        // The rounded corner: clear at the very corner, solid inside, with partly covered pixels between.
        EXPECT_LT(alphaAt(QPointF(local.left(), local.top())), 40);
        EXPECT_EQ(alphaAt(QPointF(local.left() + 20, local.top() + 20)), 255);
        bool partlyCovered = false;
        for (int step = 0; step < 8 && !partlyCovered; ++step) {
            const int alpha = alphaAt(QPointF(local.left() + 1 + step * 0.5, local.top() + 1 + step * 0.5));
            partlyCovered = alpha > 0 && alpha < 255;
        }
        EXPECT_TRUE(partlyCovered) << "the corner is antialiased";
    }
    // It stops: the mask is back and the window is the content again.
    ASSERT_TRUE(waitFor([&] { return panel.compositing() == false; }));
    PopoverRig::drainEvents();
    EXPECT_FALSE(panel.mask().isEmpty());
    EXPECT_TRUE(isBoundingShaped(panel.winId()));
    const QList<QRect> wholeWindow { QRect(
        QPoint(0, 0), (QSizeF(content.size()) * panel.devicePixelRatioF()).toSize()) };
    // The window manager resizes the window in its own time, answering the growth and the shrinking in
    // turn; the window takes presses up to its size on the server.
    waitFor([&] { return panel.geometry() == content && inputRegion(panel.winId()) == wholeWindow; });
    EXPECT_EQ(panel.geometry(), content);
    EXPECT_EQ(inputRegion(panel.winId()), wholeWindow) << "the whole window takes presses again";
}
