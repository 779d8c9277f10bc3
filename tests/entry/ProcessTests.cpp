#include "SorvaneProcess.h"
#include "model/UserDefaults.h"
#include "model/XdgPaths.h"
#include "platform/XcbConnection.h"
#include "support/TestEnvironment.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QTest>
#include <QWidget>
#include <csignal>
#include <cstring>
#include <gtest/gtest.h>
#include <xcb/xcb.h>

// The whole program under a private X server with a tray host: the icon is embedded, input injected
// with xdotool opens a focus session, and a stop by signal records it, whenever it comes.

namespace {

using namespace std::chrono_literals;

struct StoredSession {
    QString bundleIdentifier;
    bool hasEnd { false };
};

// The focus sessions in the store.
std::vector<StoredSession> storedSessions()
{
    std::vector<StoredSession> sessions;
    for (const QStringList& row :
        storeQuery("SELECT ZAPPBUNDLEIDENTIFIER, ZENDEDAT IS NOT NULL FROM ZSTOREDFOCUSSESSION"))
        sessions.push_back({ row.at(0), row.at(1) == QLatin1String("1") });
    return sessions;
}

// The windows of a process that are mapped on screen.
QStringList visibleWindows(qint64 processId)
{
    QProcess search;
    search.start(QStringLiteral("xdotool"),
        { QStringLiteral("search"), QStringLiteral("--onlyvisible"), QStringLiteral("--pid"),
            QString::number(processId) });
    search.waitForFinished(5000);
    return QString::fromLatin1(search.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
}

QString signalName(int signalNumber)
{
    return QString::fromLatin1(sigabbrev_np(signalNumber));
}

std::optional<QByteArray> wmClass(XcbConnection& connection, xcb_window_t window)
{
    xcb_connection_t* c = connection.get();
    auto cookie = xcb_get_property(c, 0, window, XCB_ATOM_WM_CLASS, XCB_ATOM_STRING, 0, 256);
    std::unique_ptr<xcb_get_property_reply_t, decltype(&std::free)> reply(
        xcb_get_property_reply(c, cookie, nullptr), &std::free);
    if (!reply || xcb_get_property_value_length(reply.get()) <= 0)
        return std::nullopt;
    return QByteArray(
        static_cast<const char*>(xcb_get_property_value(reply.get())), xcb_get_property_value_length(reply.get()));
}

// Whether a window of class "sorvane" sits inside a window of the tray host, which is where XEmbed
// puts an embedded icon.
bool isIconEmbeddedInTray(XcbConnection& connection, xcb_window_t window, bool insideTray)
{
    xcb_connection_t* c = connection.get();
    const auto windowClass = wmClass(connection, window);
    if (insideTray && windowClass && windowClass->startsWith("sorvane"))
        return true;
    insideTray = insideTray || (windowClass && windowClass->contains("trayer"));
    std::unique_ptr<xcb_query_tree_reply_t, decltype(&std::free)> tree(
        xcb_query_tree_reply(c, xcb_query_tree(c, window), nullptr), &std::free);
    if (!tree)
        return false;
    const xcb_window_t* children = xcb_query_tree_children(tree.get());
    for (int i = 0; i < xcb_query_tree_children_length(tree.get()); ++i) {
        if (isIconEmbeddedInTray(connection, children[i], insideTray))
            return true;
    }
    return false;
}

class SorvaneProcessTest : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_FALSE(SorvaneProcess::binary().isEmpty());
        // The welcome tour of a fresh profile would take the active window from the editor below.
        UserDefaults(UserDefaults::standardPath()).setBool(QStringLiteral("hasCompletedOnboardingTour"), true);
        startTrayHost(m_tray);
        m_connection = XcbConnection::open();
        ASSERT_TRUE(m_connection);
        // A single-instance hand-over would need a bus; each run here stands alone.
        sorvane.environment().insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), QStringLiteral("disabled:"));
    }

    void TearDown() override
    {
        m_tray.terminate();
        m_tray.waitForFinished(5000);
    }

    bool iconEmbedded()
    {
        xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(m_connection->get())).data;
        return isIconEmbeddedInTray(*m_connection, screen->root, false);
    }

    // Puts a window that the desktop reports as the code editor, a work application, in front and types
    // into it until the program has a focus session open in the store: a three-minute warm-up on the
    // program's clock, which the caller makes run faster.
    void openFocusSession(QWidget& editor)
    {
        editor.setWindowTitle(QStringLiteral("editor"));
        editor.resize(300, 200);
        const auto id = xcb_window_t(editor.winId());
        const QByteArray editorClass("code\0Code\0", 10);
        xcb_change_property(m_connection->get(), XCB_PROP_MODE_REPLACE, id, XCB_ATOM_WM_CLASS, XCB_ATOM_STRING, 8,
            uint32_t(editorClass.size()), editorClass.constData());
        xcb_flush(m_connection->get());
        editor.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&editor));
        xdotool({ "windowactivate", "--sync", QString::number(editor.winId()) });
        xdotool({ "mousemove", "--window", QString::number(editor.winId()), "20", "20" });
        const bool opened = runUntil(
            [&] {
                xdotool({ "key", "a" });
                return !storedSessions().empty();
            },
            90s);
        ASSERT_TRUE(opened) << sorvane.standardError().toStdString();
    }

    TempXdgDirs dirs;
    SorvaneProcess sorvane;
    std::unique_ptr<XcbConnection> m_connection;

private:
    QProcess m_tray;
};

}

TEST_F(SorvaneProcessTest, CountsInputIntoAFocusSessionAndRecordsItWhenStoppedBySignal)
{
    // Ten times as fast: the warm-up takes 18 s.
    sorvane.runFaster(10);
    sorvane.start();
    ASSERT_TRUE(sorvane.waitForStandardError(QStringLiteral("Sensing:"), 30s)) << sorvane.standardError().toStdString();
    EXPECT_TRUE(sorvane.standardError().contains(QStringLiteral("input XInput2")));
    ASSERT_TRUE(runUntil([this] { return iconEmbedded(); }, 20s)) << "the tray icon is not embedded";

    QWidget editor;
    openFocusSession(editor);
    if (HasFatalFailure())
        return;
    ASSERT_EQ(storedSessions().size(), 1u);
    EXPECT_EQ(storedSessions().front().bundleIdentifier, QStringLiteral("com.microsoft.VSCode"));
    EXPECT_FALSE(storedSessions().front().hasEnd);

    sorvane.signal(SIGTERM);
    ASSERT_TRUE(sorvane.waitForExit(2s)) << "still running 2 s after SIGTERM";
    EXPECT_EQ(sorvane.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(sorvane.exitCode(), 0);
    ASSERT_EQ(storedSessions().size(), 1u);
    EXPECT_TRUE(storedSessions().front().hasEnd) << "the session was not ended and saved";
}

TEST_F(SorvaneProcessTest, OpensTheSameStoreAfterBeingKilled)
{
    sorvane.start();
    ASSERT_TRUE(sorvane.waitForStandardError(QStringLiteral("Sensing:"), 30s)) << sorvane.standardError().toStdString();
    sorvane.signal(SIGKILL);
    ASSERT_TRUE(sorvane.waitForExit(5s));

    sorvane.start();
    ASSERT_TRUE(sorvane.waitForStandardError(QStringLiteral("Sensing:"), 30s)) << sorvane.standardError().toStdString();
    const QStringList quarantined = QDir(XdgPaths::dataHome() + QStringLiteral("/com.sorvane.app"))
                                        .entryList({ QStringLiteral("Sorvane.store.corrupt-*") }, QDir::Files);
    EXPECT_TRUE(quarantined.isEmpty()) << quarantined.join(' ').toStdString();
    sorvane.signal(SIGINT);
    ASSERT_TRUE(sorvane.waitForExit(5s));
    EXPECT_EQ(sorvane.exitStatus(), QProcess::NormalExit) << sorvane.standardError().toStdString();
    EXPECT_EQ(sorvane.exitCode(), 0);
}

TEST_F(SorvaneProcessTest, TheSettingsSwitchOpensTheSettingsWindow)
{
    sorvane.start({ QStringLiteral("--settings") });
    ASSERT_TRUE(sorvane.waitForStandardError(QStringLiteral("Sensing:"), 30s)) << sorvane.standardError().toStdString();
    const auto settingsWindowShown = [] {
        QProcess search;
        search.start(QStringLiteral("xdotool"),
            { QStringLiteral("search"), QStringLiteral("--onlyvisible"), QStringLiteral("--name"),
                QStringLiteral("^Sorvane Settings$") });
        search.waitForFinished(5000);
        return !search.readAllStandardOutput().trimmed().isEmpty();
    };
    EXPECT_TRUE(runUntil(settingsWindowShown, 20s)) << sorvane.standardError().toStdString();
    sorvane.signal(SIGTERM);
    ASSERT_TRUE(sorvane.waitForExit(5s));
    EXPECT_EQ(sorvane.exitCode(), 0);
}

TEST_F(SorvaneProcessTest, ATerminationSignalWhileTheResetAlertIsUpEndsTheProgram)
{
    const QString folder = XdgPaths::dataHome() + QStringLiteral("/com.sorvane.app");
    for (int signalNumber : { SIGTERM, SIGINT, SIGHUP }) {
        SCOPED_TRACE(signalName(signalNumber).toStdString());
        ASSERT_TRUE(QDir(folder).removeRecursively());
        ASSERT_TRUE(QDir().mkpath(folder));
        // A store file that cannot be opened: it is moved aside, a fresh store made and the alert shown.
        QByteArray noise(65536, Qt::Uninitialized);
        QRandomGenerator::global()->fillRange(reinterpret_cast<quint32*>(noise.data()), noise.size() / 4);
        QFile store(storePath());
        ASSERT_TRUE(store.open(QIODevice::WriteOnly));
        ASSERT_EQ(store.write(noise), noise.size());
        store.close();

        sorvane.start();
        // Before the tray is set up the alert is the program's one window.
        ASSERT_TRUE(runUntil([this] { return !visibleWindows(sorvane.processId()).isEmpty(); }, 30s))
            << "the alert did not show: " << sorvane.standardError().toStdString();
        sorvane.signal(signalNumber);
        ASSERT_TRUE(sorvane.waitForExit(2s)) << "still running 2 s after the signal, the alert up";
        EXPECT_EQ(sorvane.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(sorvane.exitCode(), 0) << sorvane.standardError().toStdString();

        const QStringList quarantined
            = QDir(folder).entryList({ QStringLiteral("Sorvane.store.corrupt-*") }, QDir::Files);
        ASSERT_EQ(quarantined.size(), 1) << quarantined.join(' ').toStdString();
        QFile kept(folder + QLatin1Char('/') + quarantined.front());
        ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
        EXPECT_EQ(kept.readAll(), noise) << "the unopenable store is kept as it was";
        EXPECT_EQ(storeQuery("PRAGMA integrity_check"), (std::vector<QStringList> { { QStringLiteral("ok") } }));
        EXPECT_TRUE(storedSessions().empty());
    }
}

TEST_F(SorvaneProcessTest, ASecondSignalWhileStoppingLeavesTheStopClean)
{
    // The second signal comes from the program's own last steps, after main has returned and its
    // handlers are gone: a preloaded library raises it from an exit handler.
    const QString lateSignal = qEnvironmentVariable("SORVANE_LATE_SIGNAL_LIBRARY");
    ASSERT_FALSE(lateSignal.isEmpty());
    // Thirty times as fast: the warm-up takes 6 s.
    sorvane.runFaster(30);
    sorvane.preload(lateSignal);
    for (int signalNumber : { SIGTERM, SIGINT, SIGHUP }) {
        SCOPED_TRACE(signalName(signalNumber).toStdString());
        ASSERT_TRUE(QDir(XdgPaths::dataHome() + QStringLiteral("/com.sorvane.app")).removeRecursively());
        sorvane.environment().insert(QStringLiteral("SORVANE_TEST_LATE_SIGNAL"), QString::number(signalNumber));
        sorvane.start();
        ASSERT_TRUE(sorvane.waitForStandardError(QStringLiteral("Sensing:"), 30s))
            << sorvane.standardError().toStdString();
        QWidget editor;
        openFocusSession(editor);
        if (HasFatalFailure())
            return;

        sorvane.signal(signalNumber);
        ASSERT_TRUE(sorvane.waitForExit(5s));
        EXPECT_EQ(sorvane.exitStatus(), QProcess::NormalExit) << "ended by the second signal";
        EXPECT_EQ(sorvane.exitCode(), 0) << sorvane.standardError().toStdString();
        const std::vector<StoredSession> sessions = storedSessions();
        ASSERT_FALSE(sessions.empty());
        for (const StoredSession& session : sessions)
            EXPECT_TRUE(session.hasEnd) << "a focus session was left open";
    }
}
