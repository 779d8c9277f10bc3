#include "PopoverRig.h"
#include "menubar/MenuBarPopoverPanel.h"
#include "menubar/MenuBarRootView.h"
#include "menubar/PopoverGeometry.h"
#include "platform/X11FloatingWindowHints.h"

#include <QCoreApplication>
#include <QCursor>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QPainter>
#include <QPixmap>
#include <QProcess>
#include <QScreen>
#include <QStyleHints>
#include <QSystemTrayIcon>
#include <functional>
#include <gtest/gtest.h>

// These tests drive a real X server (a private Xvfb with openbox) with a tray host (trayer) and
// xdotool, whose clicks reach the tray icon and the windows as a user's would.
namespace {

void run(const QString& program, const QStringList& arguments)
{
    QProcess process;
    process.start(program, arguments);
    ASSERT_TRUE(process.waitForFinished(5000)) << qPrintable(program);
}

void clickAt(QPoint global)
{
    run(QStringLiteral("xdotool"),
        { QStringLiteral("mousemove"), QString::number(global.x()), QString::number(global.y()),
            QStringLiteral("click"), QStringLiteral("1") });
}

bool waitFor(const std::function<bool()>& condition, int milliseconds = 5000)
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
    process.waitForFinished(5000);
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
    process.waitForFinished(5000);
    return process.readAllStandardOutput().trimmed();
}

// Above, on every workspace (openbox keeps that as the desktop number, not a STICKY state) and out of
// the taskbar and pager.
void expectFloatingHints(WId window)
{
    const QByteArray states = windowProperty(window, "_NET_WM_STATE");
    for (const char* state : { "_NET_WM_STATE_ABOVE", "_NET_WM_STATE_SKIP_TASKBAR", "_NET_WM_STATE_SKIP_PAGER" })
        EXPECT_TRUE(states.contains(state)) << state << " missing from " << states.constData();
    EXPECT_TRUE(windowProperty(window, "_NET_WM_DESKTOP").endsWith("= 4294967295")) << "on every workspace";
}

// A tray host at the top right of the screen, ended with the test.
struct TrayHost {
    TrayHost()
    {
        process.start(QStringLiteral("trayer"),
            { QStringLiteral("--edge"), QStringLiteral("top"), QStringLiteral("--align"), QStringLiteral("right"),
                QStringLiteral("--widthtype"), QStringLiteral("request"), QStringLiteral("--height"),
                QStringLiteral("24"), QStringLiteral("--SetDockType"), QStringLiteral("true") });
        process.waitForStarted(5000);
    }
    ~TrayHost()
    {
        process.terminate();
        process.waitForFinished(3000);
    }
    QProcess process;
};

}

TEST(PopoverX11Test, TrayClickOpensThePanelUnderTheIconActiveAndOutsideClickOrSecondClickCloses)
{
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        GTEST_SKIP() << "needs an X server";
    TrayHost tray;
    ASSERT_TRUE(waitFor([] { return QSystemTrayIcon::isSystemTrayAvailable(); })) << "trayer did not come up";

    PopoverRig p;
    QPixmap pixmap(22, 22);
    pixmap.fill(Qt::transparent);
    {
        QPainter painter(&pixmap);
        painter.setBrush(Qt::white);
        painter.drawEllipse(3, 3, 16, 16);
    }
    QSystemTrayIcon icon { QIcon(pixmap) };
    icon.show();
    // The tray host resizes and moves itself once the icon docks; clicks wait until the icon stays put.
    QRect settled;
    QElapsedTimer still;
    still.start();
    ASSERT_TRUE(waitFor(
        [&] {
            const QRect now = icon.geometry();
            if (now != settled) {
                settled = now;
                still.restart();
            }
            return settled.isValid() && settled.width() > 0 && still.elapsed() > 400;
        },
        10000))
        << "the icon never settled in the tray";
    p.host->setAnchorProvider([&icon]() -> std::optional<QRect> { return icon.geometry(); });
    X11FloatingWindowHints hints;
    p.host->setWindowHints(&hints);
    QObject::connect(&icon, &QSystemTrayIcon::activated, [&](QSystemTrayIcon::ActivationReason reason) {
        if (reason == QSystemTrayIcon::Trigger)
            p.host->handleStatusItemClick();
    });
    p.host->prewarm();
    PopoverRig::drainEvents();
    QProcess other;
    other.start(QStringLiteral("xmessage"),
        { QStringLiteral("-geometry"), QStringLiteral("300x100+60+500"), QStringLiteral("another application") });
    ASSERT_TRUE(other.waitForStarted(5000));
    ASSERT_TRUE(waitFor([] { return activeWindow() != 0; }));

    clickAt(icon.geometry().center());
    ASSERT_TRUE(waitFor([&] { return p.host->isShown(); }))
        << "a click on the icon opens the popover; clicked at " << icon.geometry().center().x() << ","
        << icon.geometry().center().y() << ", pointer at " << QCursor::pos().x() << "," << QCursor::pos().y();
    MenuBarPopoverPanel& panel = p.panel();
    const QRect expected
        = PopoverGeometry::frame(icon.geometry(), panel.size(), QGuiApplication::primaryScreen()->availableGeometry());
    EXPECT_TRUE(waitFor([&] { return panel.frameGeometry().topLeft() == expected.topLeft(); }))
        << "at " << panel.frameGeometry().x() << "," << panel.frameGeometry().y() << ", wanted " << expected.x() << ","
        << expected.y();
    EXPECT_GE(panel.frameGeometry().top(), icon.geometry().bottom()) << "under the icon";
    EXPECT_TRUE(waitFor([&] { return activeWindow() == panel.winId(); })) << "the panel is the active window";
    expectFloatingHints(panel.winId());

    // A click on another application's window takes the focus from the popover, which closes.
    clickAt(QPoint(90, 520));
    EXPECT_TRUE(waitFor([&] { return !p.host->isShown(); })) << "a click outside closes the popover";
    EXPECT_FALSE(p.state().isPopoverPanelVisible());

    // The click on the other window never reaches the icon: a click on the icon within the double-click
    // interval of the first one would be its double click, which does not toggle.
    waitFor([] { return false; }, QGuiApplication::styleHints()->mouseDoubleClickInterval() + 100);
    clickAt(icon.geometry().center());
    ASSERT_TRUE(waitFor([&] { return p.host->isShown(); }));
    EXPECT_TRUE(waitFor([&] { return activeWindow() == panel.winId(); }));
    expectFloatingHints(panel.winId());
    // Apart by more than a double click, as two separate clicks are.
    waitFor([] { return false; }, QGuiApplication::styleHints()->mouseDoubleClickInterval() + 100);
    clickAt(icon.geometry().center());
    EXPECT_TRUE(waitFor([&] { return !p.host->isShown(); })) << "a second click on the icon closes it";
    EXPECT_FALSE(waitFor([&] { return p.host->isShown(); }, 600)) << "and it stays closed";
    other.kill();
    other.waitForFinished(3000);
}
