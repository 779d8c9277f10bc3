#include "../menubar/PopoverRig.h"
#include "../recovery/FakeNotificationServer.h"
#include "SorvaneProcess.h"
#include "design/PlainInteractiveButtonStyle.h"
#include "menubar/MenuBarRootView.h"
#include "model/MonitoredApp.h"
#include "model/UserDefaults.h"
#include "model/XdgPaths.h"
#include "persistence/ModelContainer.h"
#include "persistence/ModelContext.h"
#include "persistence/SorvaneSchemaMigrationPlan.h"
#include "persistence/SorvaneSchemaV1.h"
#include "persistence/StoredSettings.h"
#include "platform/XcbConnection.h"
#include "recovery/ReflectionPromptView.h"
#include "support/TestEnvironment.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QPointer>
#include <QProcess>
#include <QScreen>
#include <QTest>
#include <QTimeZone>
#include <QWidget>
#include <csignal>
#include <gtest/gtest.h>
#include <xcb/xcb.h>

// One whole nudge in the real program: a private X server with a window manager and a tray host, a
// private session bus with a notification server of the test's own, temporary XDG folders and a clock
// that runs 120 times as fast from just after midnight. Sustained input in a work application raises a
// banner under the tray icon, the notification's "Take a recovery break" starts the stretch, the break
// runs out, the reflection card opens in the popover and "Better" is clicked; two smaller nudges are put
// off until a high-priority one opens the full-screen window; after Escape there, "Quit Sorvane" from
// the tray menu ends the program with status 0. The store is checked at the end and every step leaves a
// screenshot in the build folder.

namespace {

using namespace std::chrono_literals;

// Fast enough that two hours of work pass in about a minute, slow enough that the full-screen window
// has tens of milliseconds of real time to come up before it checks that it is on screen.
constexpr int timeFactor = 120;

// A returning user who has been through the first-run screen and the tour, with settings of their
// choice: strict prompts, and each prompt also as a notification, whose actions the test answers. The
// alert sound stays off, as there is no audio device.
void seedSettings()
{
    UserDefaults defaults(UserDefaults::standardPath());
    defaults.setBool(QStringLiteral("hasCompletedOnboarding"), true);
    defaults.setBool(QStringLiteral("hasCompletedOnboardingTour"), true);

    const QString folder = QFileInfo(storePath()).absolutePath();
    ASSERT_TRUE(QDir().mkpath(folder));
    QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    auto container = ModelContainer::open(storePath(), SorvaneSchemaV1::schema(), SorvaneSchemaMigrationPlan::plan());
    ASSERT_TRUE(container) << qPrintable(container.error().localizedDescription());
    ModelContext& context = container.value()->mainContext();
    auto settings = std::make_shared<StoredSettings>(QStringLiteral("default"), MessagePersonality::coach,
        MonitoredApp::defaultApps(), std::nullopt, SensitivityPreset::strict);
    settings->systemNotificationBackup = true;
    settings->criticalAlertSoundEnabled = false;
    context.insert(settings);
    ASSERT_TRUE(context.save());
}

// Where "Better" sits in the popover panel while the reflection card shows, measured on the same views
// built in this process.
QPoint betterTileOffset()
{
    PopoverRig p;
    p.host->show();
    MenuBarRootView& root = p.root();
    p.state().startRecovery(RecoveryType::stretch);
    p.state().endRecovery(true);
    PopoverRig::drainEvents();
    auto* view = root.findChild<ReflectionPromptView*>();
    if (!view)
        return {};
    QWidget* tile = view->tile(ReflectionOutcome::better);
    const QPoint offset = tile->mapTo(tile->window(), tile->rect().center());
    p.host->close();
    return offset;
}

struct SorvaneWindow {
    xcb_window_t id { XCB_WINDOW_NONE };
    QRect geometry;
    bool overrideRedirect { false };
    bool inTray { false };
};

bool hasSorvaneClass(XcbConnection& connection, xcb_window_t window)
{
    const auto windowClass = connection.property(window, XCB_ATOM_WM_CLASS, XCB_ATOM_STRING, 8);
    return windowClass && windowClass->startsWith("sorvane");
}

bool isTrayHost(XcbConnection& connection, xcb_window_t window)
{
    const auto windowClass = connection.property(window, XCB_ATOM_WM_CLASS, XCB_ATOM_STRING, 8);
    return windowClass && windowClass->contains("trayer");
}

void collectWindows(XcbConnection& connection, xcb_window_t window, bool inTray, std::vector<SorvaneWindow>& found)
{
    xcb_connection_t* c = connection.get();
    inTray = inTray || isTrayHost(connection, window);
    if (hasSorvaneClass(connection, window)) {
        std::unique_ptr<xcb_get_window_attributes_reply_t, decltype(&std::free)> attributes(
            xcb_get_window_attributes_reply(c, xcb_get_window_attributes(c, window), nullptr), &std::free);
        std::unique_ptr<xcb_get_geometry_reply_t, decltype(&std::free)> geometry(
            xcb_get_geometry_reply(c, xcb_get_geometry(c, window), nullptr), &std::free);
        std::unique_ptr<xcb_translate_coordinates_reply_t, decltype(&std::free)> origin(
            xcb_translate_coordinates_reply(c, xcb_translate_coordinates(c, window, connection.root(), 0, 0), nullptr),
            &std::free);
        if (attributes && geometry && origin && attributes->map_state == XCB_MAP_STATE_VIEWABLE) {
            found.push_back({ window, QRect(origin->dst_x, origin->dst_y, geometry->width, geometry->height),
                attributes->override_redirect != 0, inTray });
        }
    }
    std::unique_ptr<xcb_query_tree_reply_t, decltype(&std::free)> tree(
        xcb_query_tree_reply(c, xcb_query_tree(c, window), nullptr), &std::free);
    if (!tree)
        return;
    const xcb_window_t* children = xcb_query_tree_children(tree.get());
    for (int i = 0; i < xcb_query_tree_children_length(tree.get()); ++i)
        collectWindows(connection, children[i], inTray, found);
}

class NudgeScenarioTest : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_FALSE(SorvaneProcess::binary().isEmpty());
        ASSERT_FALSE(qEnvironmentVariableIsEmpty("DBUS_SESSION_BUS_ADDRESS"));
        m_connection = XcbConnection::open();
        ASSERT_TRUE(m_connection);
        const QByteArray folder = qgetenv("SORVANE_SCENARIO_SCREENS");
        m_screens = folder.isEmpty() ? QDir::temp().filePath(QStringLiteral("sorvane-scenario")) : QString(folder);
        QDir(m_screens).removeRecursively();
        ASSERT_TRUE(QDir().mkpath(m_screens));
        startTrayHost(m_tray);
    }

    void TearDown() override
    {
        stopTyping();
        m_tray.terminate();
        m_tray.waitForFinished(5000);
    }

    std::vector<SorvaneWindow> windows()
    {
        std::vector<SorvaneWindow> found;
        collectWindows(*m_connection, m_connection->root(), false, found);
        return found;
    }

    std::optional<SorvaneWindow> trayIcon()
    {
        for (const SorvaneWindow& window : windows()) {
            if (window.inTray)
                return window;
        }
        return std::nullopt;
    }

    // A window of the program outside the tray that `accept` picks.
    std::optional<SorvaneWindow> window(const std::function<bool(const SorvaneWindow&)>& accept)
    {
        for (const SorvaneWindow& window : windows()) {
            if (!window.inTray && accept(window))
                return window;
        }
        return std::nullopt;
    }

    std::optional<SorvaneWindow> waitForWindow(
        const std::function<bool(const SorvaneWindow&)>& accept, std::chrono::milliseconds timeout)
    {
        std::optional<SorvaneWindow> found;
        runUntil(
            [&] {
                found = window(accept);
                return found.has_value() || !sorvane.isRunning();
            },
            timeout);
        return found;
    }

    // Every window of the program, for failure messages.
    std::string describeWindows()
    {
        QString text;
        for (const SorvaneWindow& w : windows()) {
            text += QStringLiteral("window %1 at %2,%3 %4x%5%6%7\n")
                        .arg(w.id)
                        .arg(w.geometry.x())
                        .arg(w.geometry.y())
                        .arg(w.geometry.width())
                        .arg(w.geometry.height())
                        .arg(w.overrideRedirect ? QStringLiteral(" override-redirect") : QString())
                        .arg(w.inTray ? QStringLiteral(" in tray") : QString());
        }
        return (text + sorvane.standardError()).toStdString();
    }

    static std::string describeNotifications(const FakeNotificationServer& server)
    {
        QString text;
        for (size_t i = 0; i < server.notifications.size(); ++i)
            text += QStringLiteral("notification %1: %2\n").arg(i + 1).arg(server.notifications[i].summary);
        for (uint id : server.closed)
            text += QStringLiteral("closed %1\n").arg(id);
        return text.toStdString();
    }

    // The screen as it is now; the test's own window is drawn first, since a window of the program that
    // just went away leaves it to repaint.
    QImage grabScreen()
    {
        if (m_editor)
            m_editor->repaint();
        QCoreApplication::processEvents();
        return QGuiApplication::primaryScreen()->grabWindow(0).toImage();
    }

    // Whether the middle of the screen holds something vivid (a prompt card) rather than a backdrop.
    bool centreIsVivid()
    {
        const QImage image = grabScreen();
        const QRect centre(image.width() / 2 - 200, image.height() / 2 - 200, 400, 400);
        int vivid = 0;
        for (int y = centre.top(); y < centre.bottom(); y += 4) {
            for (int x = centre.left(); x < centre.right(); x += 4) {
                const QColor c = image.pixelColor(x, y);
                vivid += c.hsvSaturation() > 120 && c.value() > 120 ? 1 : 0;
            }
        }
        return vivid > 100;
    }

    void screenshot(const QString& name)
    {
        const QImage shot = grabScreen();
        EXPECT_TRUE(shot.save(QDir(m_screens).filePath(name + QStringLiteral(".png"))));
    }

    // Presses Shift every 25 ms until stopped: input that counts, and that no window acts on.
    void startTyping()
    {
        m_typer.start(QStringLiteral("xdotool"),
            { QStringLiteral("key"), QStringLiteral("--delay"), QStringLiteral("25"), QStringLiteral("--repeat"),
                QStringLiteral("100000"), QStringLiteral("shift") });
        ASSERT_TRUE(m_typer.waitForStarted(5000));
    }

    void stopTyping()
    {
        if (m_typer.state() != QProcess::NotRunning) {
            m_typer.kill();
            m_typer.waitForFinished(5000);
            // Killed between a press and its release, Shift would stay down on the shared X server for
            // every test after this one.
            QProcess::execute(QStringLiteral("xdotool"), { QStringLiteral("keyup"), QStringLiteral("shift") });
        }
    }

    // The first notification that offers a break past the ones already seen.
    std::optional<uint> nextPromptNotification(FakeNotificationServer& server, size_t& answered)
    {
        for (size_t i = answered; i < server.notifications.size(); ++i) {
            if (server.notifications[i].actions.contains(QStringLiteral("TAKE_BREAK"))) {
                answered = i + 1;
                return uint(i + 1);
            }
        }
        return std::nullopt;
    }

    // A returning user with strict settings at work in the code editor, with the program up in folders of
    // the test's own and a notification server of the test's own on the session bus. The program's day
    // starts at five past midnight (UTC), a night hour that brings prompts forward.
    void startWorking()
    {
        m_server.emplace(qEnvironmentVariable("DBUS_SESSION_BUS_ADDRESS"));
        ASSERT_TRUE(m_server->ownsService());
        ASSERT_NO_FATAL_FAILURE(launch());
        ASSERT_NO_FATAL_FAILURE(workInEditor());
    }

    void launch()
    {
        const TempXdgDirs& dirs = m_dirs.emplace();
        seedSettings();
        const QDateTime now = QDateTime::currentDateTimeUtc();
        const QDateTime start(now.date().addDays(1), QTime(0, 5), QTimeZone::utc());
        sorvane.environment().insert(QStringLiteral("TZ"), QStringLiteral("UTC"));
        sorvane.environment().insert(QStringLiteral("XDG_DATA_HOME"), dirs.dataHome());
        sorvane.environment().insert(QStringLiteral("XDG_CONFIG_HOME"), dirs.configHome());
        sorvane.environment().insert(QStringLiteral("XDG_STATE_HOME"), dirs.stateHome());
        sorvane.environment().insert(QStringLiteral("XDG_CACHE_HOME"), dirs.root() + QStringLiteral("/cache"));
        sorvane.runFaster(timeFactor, now.secsTo(start));
        sorvane.start();
        ASSERT_TRUE(sorvane.waitForStandardError(QStringLiteral("Sensing:"), 30s))
            << sorvane.standardError().toStdString();
        ASSERT_TRUE(runUntil([this] { return trayIcon().has_value(); }, 20s)) << "the tray icon is not embedded";
    }

    // The code editor, a work application, in front, and the user typing.
    void workInEditor()
    {
        QWidget& editor = *(m_editorWindow = std::make_unique<QWidget>());
        editor.setWindowTitle(QStringLiteral("editor"));
        editor.setGeometry(200, 200, 900, 600);
        m_editorId = xcb_window_t(editor.winId());
        const QByteArray editorClass("code\0Code\0", 10);
        xcb_change_property(m_connection->get(), XCB_PROP_MODE_REPLACE, m_editorId, XCB_ATOM_WM_CLASS, XCB_ATOM_STRING,
            8, uint32_t(editorClass.size()), editorClass.constData());
        xcb_flush(m_connection->get());
        editor.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&editor));
        m_editor = &editor;
        xdotool({ "windowactivate", "--sync", QString::number(m_editorId) });
        xdotool({ "mousemove", "--window", QString::number(m_editorId), "40", "40" });
        startTyping();
    }

    bool coversScreen(const SorvaneWindow& w) const
    {
        const QRect screen = QGuiApplication::primaryScreen()->geometry();
        return !w.overrideRedirect && w.geometry.width() == screen.width()
            && w.geometry.height() >= screen.height() * 9 / 10;
    }

    // Each smaller prompt's notification is answered "Later" once, when its banner shows, as a user
    // would, until a high-priority one takes the whole screen with its card.
    void putOffUntilFullScreen(FakeNotificationServer& server, size_t& answered, std::vector<uint>& putOff)
    {
        const auto isPromptBanner = [](const SorvaneWindow& w) {
            return !w.overrideRedirect && w.geometry.width() == 360 && w.geometry.height() < 300;
        };
        const auto fullScreen = [this](const SorvaneWindow& w) { return coversScreen(w); };
        std::optional<SorvaneWindow> covering;
        while (!covering) {
            std::optional<uint> next;
            ASSERT_TRUE(runUntil(
                [&] {
                    if (!next)
                        next = nextPromptNotification(server, answered);
                    covering = window(fullScreen);
                    return covering || (next && window(isPromptBanner)) || !sorvane.isRunning();
                },
                150s))
                << "no further prompt after " << putOff.size() << " put off\n"
                << describeNotifications(server) << describeWindows();
            ASSERT_TRUE(sorvane.isRunning()) << describeWindows();
            if (covering)
                break;
            server.emitActionInvoked(*next, QStringLiteral("LATER"));
            putOff.push_back(*next);
            ASSERT_TRUE(runUntil([&] { return !window(isPromptBanner); }, 20s))
                << "\"Later\" on notification " << *next << " was not acted on\n"
                << describeNotifications(server) << describeWindows();
        }
        ASSERT_TRUE(runUntil([&] { return centreIsVivid(); }, 10s)) << "the full-screen prompt shows no card";
    }

    std::optional<TempXdgDirs> m_dirs;
    std::optional<FakeNotificationServer> m_server;
    std::unique_ptr<XcbConnection> m_connection;
    std::unique_ptr<QWidget> m_editorWindow;
    QPointer<QWidget> m_editor;
    xcb_window_t m_editorId { XCB_WINDOW_NONE };
    QString m_screens;
    QProcess m_tray;
    QProcess m_typer;
    SorvaneProcess sorvane;
};

}

TEST_F(NudgeScenarioTest, AWholeNudgeFromInputToReflectionThenAFullScreenPromptAndQuit)
{
    const QPoint betterOffset = betterTileOffset();
    ASSERT_FALSE(betterOffset.isNull()) << "the reflection card was not built";

    ASSERT_NO_FATAL_FAILURE(startWorking());
    FakeNotificationServer& server = *m_server;

    // 1. A prompt: its notification and the banner under the tray icon.
    size_t answered = 0;
    std::optional<uint> first;
    ASSERT_TRUE(runUntil([&] { return (first = nextPromptNotification(server, answered)).has_value(); }, 120s))
        << sorvane.standardError().toStdString();
    const QRect icon = trayIcon()->geometry;
    const auto banner
        = waitForWindow([&](const SorvaneWindow& w) { return !w.overrideRedirect && w.geometry.width() == 360; }, 10s);
    ASSERT_TRUE(banner) << "no banner";
    EXPECT_GE(banner->geometry.top(), icon.bottom());
    EXPECT_LE(banner->geometry.top(), icon.bottom() + 40);
    EXPECT_TRUE(banner->geometry.left() <= icon.center().x() && icon.center().x() <= banner->geometry.right())
        << "the banner does not hang under the icon";
    screenshot(QStringLiteral("01-banner"));

    // 2. "Take a recovery break", chosen once on the notification: the banner turns into the countdown.
    server.emitActionInvoked(*first, QStringLiteral("TAKE_BREAK"));
    const auto countdown = waitForWindow(
        [&](const SorvaneWindow& w) { return w.id == banner->id && w.geometry.height() > banner->geometry.height(); },
        20s);
    ASSERT_TRUE(countdown) << "the break did not start in the banner\n" << describeWindows();
    screenshot(QStringLiteral("02-countdown"));

    // 3. The break runs out; the reflection card opens in the popover.
    const auto popover = waitForWindow(
        [&](const SorvaneWindow& w) {
            return w.id != banner->id && !w.overrideRedirect && w.geometry.width() == 360
                && w.geometry.intersects(QGuiApplication::primaryScreen()->geometry());
        },
        30s);
    ASSERT_TRUE(popover) << "no popover after the break\n" << describeWindows();
    ASSERT_TRUE(runUntil([&] { return !window([&](const SorvaneWindow& w) { return w.id == banner->id; }); }, 10s))
        << "the banner stayed after the break";
    screenshot(QStringLiteral("03-reflection"));

    // 4. "Better" is stored.
    const QPoint better = popover->geometry.topLeft() + betterOffset;
    xdotool({ "mousemove", QString::number(better.x()), QString::number(better.y()), "click", "1" });
    ASSERT_TRUE(runUntil([] { return !storeQuery("SELECT Z_PK FROM ZSTOREDREFLECTION").empty(); }, 10s))
        << "no reflection stored";
    screenshot(QStringLiteral("04-after-reflection"));

    // 5. Back at work; the smaller nudges are put off until a high-priority one takes the whole screen.
    xdotool({ "windowactivate", "--sync", QString::number(m_editorId) });
    std::vector<uint> putOff;
    ASSERT_NO_FATAL_FAILURE(putOffUntilFullScreen(server, answered, putOff));
    const auto coversScreen = [this](const SorvaneWindow& w) { return this->coversScreen(w); };
    screenshot(QStringLiteral("05-full-screen"));

    // 6. Escape closes the full-screen prompt (it has the keyboard), then "Quit Sorvane" from the tray menu.
    QElapsedTimer sinceEscape;
    ASSERT_TRUE(runUntil(
        [&] {
            if (!window(coversScreen))
                return true;
            if (!sinceEscape.isValid() || sinceEscape.elapsed() > 1000) {
                xdotool({ "key", "Escape" });
                sinceEscape.start();
            }
            return false;
        },
        20s))
        << "the full-screen prompt stayed after Escape\n"
        << describeNotifications(server) << describeWindows();
    stopTyping();

    const QPoint iconCentre = trayIcon()->geometry.center();
    xdotool({ "mousemove", QString::number(iconCentre.x()), QString::number(iconCentre.y()), "click", "3" });
    // The menu is a pop-up taller than any tooltip.
    const auto menu
        = waitForWindow([](const SorvaneWindow& w) { return w.overrideRedirect && w.geometry.height() > 200; }, 10s);
    ASSERT_TRUE(menu) << "no tray menu";
    screenshot(QStringLiteral("06-tray-menu"));
    // Upwards from nothing selected reaches the last item, "Quit Sorvane".
    xdotool({ "mousemove", "600", "700" });
    xdotool({ "key", "Up", "Return" });
    ASSERT_TRUE(sorvane.waitForExit(20s)) << "still running after Quit";
    EXPECT_EQ(sorvane.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(sorvane.exitCode(), 0);

    // The store: the session, the break, the answer and the counters.
    const auto sessions = storeQuery("SELECT ZENDEDAT IS NOT NULL FROM ZSTOREDFOCUSSESSION");
    ASSERT_FALSE(sessions.empty());
    for (const QStringList& session : sessions)
        EXPECT_EQ(session.front(), QStringLiteral("1")) << "a focus session was left open";
    const auto breaks = storeQuery("SELECT ZTYPERAWVALUE, ZWASCOMPLETED FROM ZSTOREDRECOVERYSESSION");
    ASSERT_EQ(breaks.size(), 1u);
    EXPECT_EQ(breaks.front(), (QStringList { QStringLiteral("stretch"), QStringLiteral("1") }));
    const auto reflections = storeQuery("SELECT ZRECOVERYTYPERAWVALUE, ZOUTCOMERAWVALUE FROM ZSTOREDREFLECTION");
    ASSERT_EQ(reflections.size(), 1u);
    EXPECT_EQ(reflections.front(), (QStringList { QStringLiteral("stretch"), QStringLiteral("better") }));
    const auto metrics = storeQuery(
        "SELECT ZPROMPTSDELIVERED, ZPROMPTSACCEPTED, ZPROMPTSSNOOZED, ZRECOVERIESCOMPLETED FROM ZSTOREDMETRICS");
    ASSERT_EQ(metrics.size(), 1u);
    const int delivered = metrics.front()[0].toInt();
    const int accepted = metrics.front()[1].toInt();
    const int snoozed = metrics.front()[2].toInt();
    EXPECT_EQ(accepted, 1);
    EXPECT_EQ(metrics.front()[3].toInt(), 1) << "recoveries completed";
    // The smaller nudges (two at least) were put off and the full-screen one closed.
    EXPECT_GE(putOff.size(), 2u);
    EXPECT_GE(snoozed, int(putOff.size()));
    EXPECT_GE(delivered, accepted + snoozed + 1);
    EXPECT_FALSE(storeQuery("SELECT Z_PK FROM ZSTOREDPASSEDPROMPT WHERE ZLEVELRAWVALUE >= 3").empty())
        << "the closed full-screen prompt was not recorded as passed";
}

TEST_F(NudgeScenarioTest, ATerminationSignalWhileTheFullScreenPromptIsUpEndsTheProgramCleanly)
{
    ASSERT_NO_FATAL_FAILURE(startWorking());
    FakeNotificationServer& server = *m_server;
    size_t answered = 0;
    std::vector<uint> putOff;
    ASSERT_NO_FATAL_FAILURE(putOffUntilFullScreen(server, answered, putOff));
    stopTyping();
    screenshot(QStringLiteral("10-full-screen-before-sigterm"));

    sorvane.signal(SIGTERM);
    ASSERT_TRUE(sorvane.waitForExit(5s)) << "still running 5 s after SIGTERM\n" << describeWindows();
    EXPECT_EQ(sorvane.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(sorvane.exitCode(), 0) << sorvane.standardError().toStdString();

    EXPECT_EQ(storeQuery("PRAGMA integrity_check"), (std::vector<QStringList> { { QStringLiteral("ok") } }));
    const auto sessions = storeQuery("SELECT ZENDEDAT IS NOT NULL FROM ZSTOREDFOCUSSESSION");
    ASSERT_FALSE(sessions.empty());
    for (const QStringList& session : sessions)
        EXPECT_EQ(session.front(), QStringLiteral("1")) << "a focus session was left open";
    // The prompt on screen at the signal was nobody's answer: nothing dismissed, nothing passed.
    EXPECT_EQ(storeQuery("SELECT ZPROMPTSDISMISSED FROM ZSTOREDMETRICS"),
        (std::vector<QStringList> { { QStringLiteral("0") } }));
    EXPECT_TRUE(storeQuery("SELECT Z_PK FROM ZSTOREDPASSEDPROMPT").empty());
}
