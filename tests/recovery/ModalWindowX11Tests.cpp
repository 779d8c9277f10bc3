// These tests show the full-screen prompt window on a real X server (a private Xvfb with openbox) and
// click through it with xdotool.

#include "RecoveryTestPrompts.h"
#include "platform/X11ModalWindowSystem.h"
#include "recovery/RecoveryModalWindow.h"
#include "recovery/RecoveryPromptHero.h"
#include "support/FakePermissionsServices.h"

#include <QDir>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QProcess>
#include <QScreen>
#include <QTest>
#include <QWindow>
#include <algorithm>
#include <cstring>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <xcb/xcb.h>

namespace {

// Runs xdotool with the given arguments and waits up to 10 s. A timeout or a nonzero exit fails
// the test, with xdotool's stderr in the message.
void xdotool(const QStringList& arguments)
{
    QProcess process;
    process.start(QStringLiteral("xdotool"), arguments);
    ASSERT_TRUE(process.waitForFinished(10000));
    ASSERT_EQ(process.exitCode(), 0) << process.readAllStandardError().toStdString();
}

// A filled widget that counts presses, used to tell which window an xdotool click reached.
class ClickCounter final : public QWidget {
public:
    explicit ClickCounter(QWidget* parent = nullptr)
        : QWidget(parent)
    {
        setAutoFillBackground(true);
        QPalette colors = palette();
        colors.setColor(QPalette::Window, QColor(200, 120, 40));
        setPalette(colors);
    }

    int presses { 0 };

protected:
    // Every press counts, whatever the button.
    void mousePressEvent(QMouseEvent*) override { ++presses; }
};

// The X11 system, except that the probe says "not showing" until the test lets it answer.
class GatedSystem final : public ModalWindowSystem {
public:
    void prepare(QWindow& window) override { real.prepare(window); }
    void setPassesInputThrough(QWindow& window, bool passes) override { real.setPassesInputThrough(window, passes); }
    void activate(QWindow& window) override { real.activate(window); }
    // While open is false every probe returns default-constructed facts. The test sets it only
    // after checking that clicks pass through, so no earlier probe can report the window as shown.
    ModalWindowFacts probe(const QWindow& window) override { return open ? real.probe(window) : ModalWindowFacts {}; }
    QPoint pointerPosition() const override { return real.pointerPosition(); }

    // All calls but the gated probe go straight to this real X11 system.
    X11ModalWindowSystem real;
    bool open { false };
};

xcb_connection_t* connection()
{
    // Only valid on the xcb platform, which each test checks before any X call.
    return qGuiApp->nativeInterface<QNativeInterface::QX11Application>()->connection();
}

xcb_atom_t atom(const char* name)
{
    // only_if_exists is 0, so a missing atom is created. A null reply yields XCB_ATOM_NONE, and
    // the reply is freed either way.
    xcb_intern_atom_reply_t* reply
        = xcb_intern_atom_reply(connection(), xcb_intern_atom(connection(), 0, uint16_t(strlen(name)), name), nullptr);
    const xcb_atom_t result = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
    free(reply);
    return result;
}

std::vector<uint32_t> property(xcb_window_t window, const char* name, xcb_atom_t type)
{
    std::vector<uint32_t> result;
    // Reads from offset 0 up to 1024 four-byte units of the property without deleting it.
    xcb_get_property_reply_t* reply = xcb_get_property_reply(
        connection(), xcb_get_property(connection(), 0, window, atom(name), type, 0, 1024), nullptr);
    // Only 32-bit formatted properties are read. Any other format, or no reply, gives an empty
    // vector.
    if (reply && reply->format == 32) {
        const auto* data = static_cast<const uint32_t*>(xcb_get_property_value(reply));
        // The value length is in bytes, so two atoms in _NET_WM_STATE arrive as 8 bytes and become
        // 2 entries.
        result.assign(data, data + xcb_get_property_value_length(reply) / sizeof(uint32_t));
    }
    free(reply);
    return result;
}

// QTRY_* would report to QtTest, not to this test: wait with the event loop running instead.
bool eventually(const std::function<bool()>& condition)
{
    // Waits up to 5 s, running the event loop, and reports whether the condition came true.
    return QTest::qWaitFor(condition, 5000);
}

bool contains(const std::vector<uint32_t>& values, uint32_t value)
{
    return std::find(values.begin(), values.end(), value) != values.end();
}

TEST(ModalWindowX11Test, CoversThePointersScreenPassesClicksUntilAcceptedThenTakesThem)
{
    if (QGuiApplication::platformName() != QStringLiteral("xcb"))
        GTEST_SKIP() << "needs an X server";
    QScreen* screen = QGuiApplication::primaryScreen();
    const QRect screenRect = screen->geometry();

    ClickCounter below;
    below.setWindowFlag(Qt::FramelessWindowHint);
    // A 300 × 300 window centred on the screen. The pointer is then moved to the centre, over it
    // and later over the prompt.
    below.setGeometry(QRect(screenRect.center() - QPoint(150, 150), QSize(300, 300)));
    below.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&below));
    xdotool({ QStringLiteral("mousemove"), QString::number(screenRect.center().x()),
        QString::number(screenRect.center().y()) });

    // The manual scheduler moves time only when advanced, so the fade's end and the watchdog fire
    // exactly when the test says.
    GatedSystem system;
    ManualDelayScheduler scheduler;
    RecoveryModalWindow window(screen, system, scheduler);
    int successes = 0;
    int failures = 0;
    window.onPresentationSucceeded = [&] { ++successes; };
    window.onPresentationFailed = [&] { ++failures; };
    // Declared after the window, so they go first; the window only ever releases them.
    auto hostedOwner = std::make_unique<ClickCounter>();
    ClickCounter* hosted = hostedOwner.get();
    window.installHostedView(hosted, QSizeF(620, 480));
    window.bringToFront();
    window.resetPresentationState();
    window.armWatchdog();
    // The callback runs when the fade completes, which happens only when the scheduler is advanced
    // below.
    window.fade(1, [&] { window.evaluatePresentation(); });
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    // The prompt must grow to cover the whole screen, given time through the event loop.
    EXPECT_TRUE(eventually([&] { return window.geometry() == screenRect; }));

    const auto id = xcb_window_t(window.winId());
    const std::vector<uint32_t> states = property(id, "_NET_WM_STATE", XCB_ATOM_ATOM);
    EXPECT_TRUE(contains(states, atom("_NET_WM_STATE_ABOVE")));
    EXPECT_TRUE(contains(states, atom("_NET_WM_STATE_FULLSCREEN")));
    // On every desktop: openbox says so through the desktop number rather than the sticky state.
    EXPECT_TRUE(contains(states, atom("_NET_WM_STATE_STICKY"))
        || property(id, "_NET_WM_DESKTOP", XCB_ATOM_CARDINAL) == std::vector<uint32_t> { 0xFFFFFFFF });

    const QRect hostedRect(hosted->mapTo(&window, QPoint(0, 0)), hosted->size());
    EXPECT_EQ(hostedRect.size(), QSize(620, 480));
    // The window covers the screen, so its local rectangle is the screen's size at the origin, and
    // the hosted view sits at its centre.
    EXPECT_EQ(hostedRect.center(), QRect(QPoint(0, 0), screenRect.size()).center());

    // Before acceptance the click goes through to the window below.
    xdotool({ QStringLiteral("click"), QStringLiteral("1") });
    // The prompt still passes input through, so the press lands on the window below.
    EXPECT_TRUE(eventually([&] { return below.presses == 1; }));
    EXPECT_EQ(hosted->presses, 0);

    // The real probe finds it mapped, exposed, on every desktop and on top.
    system.open = true;
    // One millisecond past the fade lets its callback evaluate with the real probe now answering.
    scheduler.advance(RecoveryModalWindow::fadeDuration + 0.001);
    ASSERT_EQ(successes, 1);
    EXPECT_EQ(failures, 0);
    // Once presentation succeeds, the window takes mouse input.
    EXPECT_FALSE(window.ignoresMouseEvents());
    // The root window of the connection's first screen, where the window manager publishes
    // _NET_ACTIVE_WINDOW.
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(connection())).data->root;
    EXPECT_TRUE(eventually(
        [&] { return property(root, "_NET_ACTIVE_WINDOW", XCB_ATOM_WINDOW) == std::vector<uint32_t> { id }; }));

    xdotool({ QStringLiteral("click"), QStringLiteral("1") });
    EXPECT_TRUE(eventually([&] { return hosted->presses == 1; }));
    EXPECT_EQ(below.presses, 1);

    // What the user sees: the hero over the blurred, dimmed screen, kept with the prompt gallery.
    auto hero = std::make_unique<RecoveryPromptHero>(
        RecoveryTestPrompts::make(RecoveryTriggerLevel::immersive), nullptr, nullptr, nullptr);
    // Swaps in the hero, 620 × 480, for the picture.
    window.installHostedView(hero.get(), QSizeF(620, 480));
    window.fade(1);
    scheduler.advance(RecoveryModalWindow::fadeDuration + 0.001);
    // Gives the window time to repaint before the screen is grabbed.
    QTest::qWait(300);
    const QString gallery = QCoreApplication::applicationDirPath() + QStringLiteral("/prompt-gallery");
    QDir().mkpath(gallery);
    // grabWindow(0) grabs the whole screen, the prompt and the desktop behind it.
    const QPixmap shot = screen->grabWindow(0);
    EXPECT_FALSE(shot.isNull());
    EXPECT_TRUE(shot.save(gallery + QStringLiteral("/modal-window-xvfb.png")));

    window.teardown();
}

TEST(ModalWindowX11Test, CoveredByAnotherAboveWindowItMovesOnceThenFails)
{
    if (QGuiApplication::platformName() != QStringLiteral("xcb"))
        GTEST_SKIP() << "needs an X server";
    QScreen* screen = QGuiApplication::primaryScreen();
    // Here the real system answers every probe straight away, with no gate.
    X11ModalWindowSystem system;
    ManualDelayScheduler scheduler;
    RecoveryModalWindow window(screen, system, scheduler);
    int failures = 0;
    int successes = 0;
    window.onPresentationSucceeded = [&] { ++successes; };
    window.onPresentationFailed = [&] { ++failures; };
    auto hosted = std::make_unique<QWidget>();
    window.installHostedView(hosted.get(), QSizeF(620, 480));
    window.bringToFront();
    window.armWatchdog();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));

    // Another always-on-top window mapped later is stacked above the prompt.
    QWidget cover(nullptr, Qt::Window | Qt::WindowStaysOnTopHint);
    cover.setGeometry(QRect(screen->geometry().topLeft() + QPoint(40, 40), QSize(200, 200)));
    cover.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&cover));
    cover.raise();
    cover.activateWindow();
    // The probe must report the prompt neither topmost nor active before the first evaluation
    // runs.
    ASSERT_TRUE(eventually([&] { return !system.probe(*window.windowHandle()).topmostOrActive; }));

    window.fade(1, [&] { window.evaluatePresentation(); });
    scheduler.advance(RecoveryModalWindow::fadeDuration + 0.001);
    // The first failed evaluation only tries moving the window and reports no failure yet.
    EXPECT_TRUE(window.didAttemptSpatialRecovery());
    EXPECT_EQ(failures, 0);
    // The move raised the prompt; the other window takes the top back before the second check.
    ASSERT_TRUE(eventually([&] { return system.probe(*window.windowHandle()).topmostOrActive; }));
    cover.raise();
    cover.activateWindow();
    ASSERT_TRUE(eventually([&] { return !system.probe(*window.windowHandle()).topmostOrActive; }));
    // The watchdog's second check still finds the prompt covered, and only then reports one
    // failure.
    scheduler.advance(RecoveryModalWindow::watchdogDelay + 0.001);
    EXPECT_EQ(failures, 1);
    EXPECT_EQ(successes, 0);
    window.teardown();
}

}
