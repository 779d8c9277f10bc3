// Quitting with each prompt or break window up, the way the tray menu's "Quit Sorvane" and the termination
// signals do, on a real X server with a window manager (scripts/test): the event loop returns at once, and
// the store keeps nothing beyond what stopping the focus session writes.

#include "../recovery/InterruptX11Rig.h"
#include "entry/ApplicationQuit.h"
#include "entry/TerminationSignals.h"
#include "menubar/MenuBarPopoverPanel.h"
#include "menubar/PopoverHost.h"
#include "persistence/ModelContext.h"
#include "recovery/RecoveryInterruptView.h"
#include "recovery/RecoveryModalWindow.h"
#include "support/QtPrinters.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTimer>
#include <algorithm>
#include <csignal>
#include <gtest/gtest.h>
#include <memory>
#include <sqlite3.h>

namespace {

// The five windows a quit can meet. Each break value first shows its prompt, then accepts it so a
// recovery runs. popoverBreak starts a stretch directly while the popover is up.
enum class Showing { fullScreenPrompt, fullScreenBreak, bannerPrompt, bannerBreak, popoverBreak };
// trayMenu calls QApplication::quit directly; terminationSignal raises SIGTERM in this very
// process, so only the installed TerminationSignals can turn it into a quit.
enum class Route { trayMenu, terminationSignal };

// One parameter row; name is only for reading the output, through PrintTo.
struct QuitCase {
    const char* name;
    Showing showing;
    Route route;
};

// Found by gtest through argument-dependent lookup, so each instantiated test is labelled with the
// case name instead of the struct's raw bytes.
void PrintTo(const QuitCase& c, std::ostream* out)
{
    *out << c.name;
}

// Every row of every table as text, read over a connection of the test's own, leaving out the two
// tables that stopping the focus session writes: the session and the day's summary.
QStringList storeRowsBesidesTheSession(const QString& path)
{
    QStringList rows;
    sqlite3* db = nullptr;
    // sqlite3_open_v2 can hand back a handle even when it fails, so it is closed before the single
    // marker row is returned.
    if (sqlite3_open_v2(QFile::encodeName(path).constData(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
        sqlite3_close(db);
        return { QStringLiteral("unreadable") };
    }
    // Lets each read wait up to a second while the program's own connection holds a lock, instead
    // of failing at once with SQLITE_BUSY.
    sqlite3_busy_timeout(db, 1000);
    QStringList tables;
    sqlite3_stmt* statement = nullptr;
    // Tables come back sorted by name, so two reads of an unchanged store list their rows table by
    // table in the same order, which the equality checks rely on.
    sqlite3_prepare_v2(db,
        "SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT IN ('ZSTOREDFOCUSSESSION', "
        "'ZSTOREDDAILYSUMMARY') ORDER BY name",
        -1, &statement, nullptr);
    // A failed prepare leaves statement null, and the loop then reads nothing; sqlite3_finalize
    // accepts null.
    while (statement && sqlite3_step(statement) == SQLITE_ROW)
        tables << QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(statement, 0)));
    sqlite3_finalize(statement);
    for (const QString& table : tables) {
        // Names come from the store's own catalogue.
        const QByteArray sql = "SELECT * FROM \"" + table.toUtf8() + "\"";
        statement = nullptr;
        sqlite3_prepare_v2(db, sql.constData(), -1, &statement, nullptr);
        // Each row becomes the table name followed by its columns, each after a bar: a row (7,
        // NULL) in table T reads "T|7|NULL".
        while (statement && sqlite3_step(statement) == SQLITE_ROW) {
            QString row = table;
            for (int i = 0; i < sqlite3_column_count(statement); ++i) {
                row += QLatin1Char('|');
                // Blobs may hold bytes that are not UTF-8, so they are written as hex: the bytes
                // 0x01 0xFF give "01ff".
                if (sqlite3_column_type(statement, i) == SQLITE_BLOB) {
                    row += QString::fromLatin1(QByteArray(
                        static_cast<const char*>(sqlite3_column_blob(statement, i)), sqlite3_column_bytes(statement, i))
                                                   .toHex());
                } else if (const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, i))) {
                    row += QString::fromUtf8(text);
                } else {
                    row += QStringLiteral("NULL");
                }
            }
            rows << row;
        }
        sqlite3_finalize(statement);
    }
    sqlite3_close(db);
    return rows;
}

// Whether every stored focus session has an end; none stored counts as false.
bool everySessionEnded(const QString& path)
{
    sqlite3* db = nullptr;
    int sessions = 0;
    int ended = 0;
    if (sqlite3_open_v2(QFile::encodeName(path).constData(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* statement = nullptr;
        // The expression is 1 for an ended session and 0 for an open one, so summing it counts the
        // ended sessions.
        sqlite3_prepare_v2(db, "SELECT ZENDEDAT IS NOT NULL FROM ZSTOREDFOCUSSESSION", -1, &statement, nullptr);
        while (statement && sqlite3_step(statement) == SQLITE_ROW) {
            ++sessions;
            ended += sqlite3_column_int(statement, 0);
        }
        sqlite3_finalize(statement);
    }
    // Also releases a handle left by a failed open; closing null does nothing.
    sqlite3_close(db);
    // Two sessions with one ended give false, and so does a failed open or prepare, which leaves
    // sessions at 0.
    return sessions > 0 && ended == sessions;
}

// Each test gets a fresh rig with a running focus session and a popover host on the rig's clock
// and scheduler, then puts one window up with show().
class QuitX11Test : public testing::TestWithParam<QuitCase> {
protected:
    void SetUp() override
    {
        // Other platform plugins, such as offscreen, map no real windows, so the test is skipped
        // rather than failed.
        if (QGuiApplication::platformName() != QStringLiteral("xcb"))
            GTEST_SKIP() << "needs an X server";
        x = std::make_unique<InterruptX11Rig>();
        popover = std::make_unique<PopoverHost>(state(), x->rig.clock, &x->scheduler, PopoverContentFactory {});
        // The popover is held back while the rig's menu bar reports a depth above zero, and it is
        // placed at the menu bar's anchor.
        popover->setSuppressionTest([this] { return x->menuBar.depth > 0; });
        popover->setAnchorProvider([this] { return x->menuBar.anchor; });
        // A focus session runs.
        x->rig.work();
        x->rig.tick(1);
        ASSERT_EQ(state().sessionState(), FocusSessionState::active);
    }

    void TearDown() override
    {
        // The popover was built from the rig's state, clock and scheduler, so it goes first.
        popover.reset();
        x.reset();
    }

    AppState& state() { return x->state(); }

    // An ASSERT inside this void helper only leaves the helper, which is why the test checks
    // HasFatalFailure after calling it.
    void show(Showing showing)
    {
        switch (showing) {
        case Showing::fullScreenPrompt:
        case Showing::fullScreenBreak: {
            RecoveryModalWindow* window = x->showFullScreenPrompt();
            ASSERT_NE(window, nullptr);
            // Waits until the window itself reports its presentation accepted, not only that it
            // was created.
            ASSERT_TRUE(eventually([&] { return window->presentationAccepted(); }));
            break;
        }
        case Showing::bannerPrompt:
        case Showing::bannerBreak:
            // The light trigger level brings the banner instead of the full-screen window, which
            // the hasBanner check confirms.
            x->deliver(RecoveryTriggerLevel::light);
            ASSERT_TRUE(
                eventually([&] { return x->controller.hostedView() && x->controller.hostedView()->isVisible(); }));
            ASSERT_TRUE(x->controller.hasBanner());
            break;
        case Showing::popoverBreak:
            popover->show();
            ASSERT_TRUE(eventually([&] { return popover->isShown(); }));
            state().startRecovery(RecoveryType::stretch);
            break;
        }
        // Accepting moves the hosted view from its prompt to the recovery phase, and the wait
        // makes sure it got there before the quit.
        if (showing == Showing::fullScreenBreak || showing == Showing::bannerBreak) {
            state().acceptPrompt();
            auto* view = qobject_cast<RecoveryInterruptView*>(x->controller.hostedView());
            ASSERT_NE(view, nullptr);
            ASSERT_TRUE(eventually([&] { return view->phase() == RecoveryInterruptView::Phase::recovery; }));
        }
        // Five one-second ticks give the running recovery some elapsed time before the quit; the
        // two prompt cases have no recovery and skip this.
        if (state().activeRecovery()) {
            for (int second = 0; second < 5; ++second)
                x->rig.tick(1);
        }
    }

    std::unique_ptr<InterruptX11Rig> x;
    std::unique_ptr<PopoverHost> popover;
};

TEST_P(QuitX11Test, QuitsAtOnceAndRecordsNoAnswer)
{
    const QuitCase& k = GetParam();
    show(k.showing);
    // Fatal failures inside show() end only show(), so the test stops here itself.
    if (HasFatalFailure())
        return;
    // A recovery is running in exactly the three break cases and in neither prompt case.
    ASSERT_EQ(state().activeRecovery().has_value(),
        k.showing != Showing::fullScreenPrompt && k.showing != Showing::bannerPrompt);
    // What the program holds unsaved is saved first, so the comparison sees only what the quit writes.
    ASSERT_TRUE(x->rig.store.context().save());
    const QString store = x->rig.store.path();
    // The snapshot taken after the save above: only what the quit adds can differ from it.
    const QStringList before = storeRowsBesidesTheSession(store);

    // main's wiring: the quit, the signals it follows, and the will-terminate step.
    ApplicationQuit quit(*qApp);
    TerminationSignals termination;
    ASSERT_TRUE(termination.isInstalled());
    quit.follow(termination);
    // The test expects this step to end and store the focus session, which everySessionEnded
    // checks afterwards.
    QObject::connect(qApp, &QCoreApplication::aboutToQuit, &quit, [this] { state().stopMonitoring(); });

    // A quit that is refused would leave the loop running: the test ends it after 5 s.
    bool refused = false;
    // A watchdog owned by quit: after 5 s it sets refused and exits with 1, so both the flag and
    // the status show it.
    QTimer::singleShot(5000, &quit, [&] {
        refused = true;
        QCoreApplication::exit(1);
    });
    QElapsedTimer sinceRequest;
    // A zero-delay timer runs only once quit.exec() below has its loop going, so the clock starts
    // at the request and stops when the loop returns.
    QTimer::singleShot(0, &quit, [&] {
        sinceRequest.start();
        if (k.route == Route::trayMenu)
            QApplication::quit();
        else
            std::raise(SIGTERM);
    });
    // Blocks until the loop ends and returns its exit code: 0 for the quit, 1 from the watchdog.
    const int status = quit.exec();
    const qint64 took = sinceRequest.elapsed();

    EXPECT_FALSE(refused) << "the quit was refused";
    EXPECT_EQ(status, 0);
    EXPECT_LT(took, 1000) << "ms from the request to the end of the event loop";
    EXPECT_TRUE(everySessionEnded(store)) << "the focus session was not ended and saved";
    EXPECT_EQ(storeRowsBesidesTheSession(store), before) << "the quit recorded more than the focus session";

    // Any top-level widget still visible after the loop ended fails the check, whichever window
    // the case showed.
    const QWidgetList windows = QApplication::topLevelWidgets();
    EXPECT_TRUE(std::none_of(windows.cbegin(), windows.cend(), [](const QWidget* w) { return w->isVisible(); }))
        << "a window is still on screen";
    // Nothing queued before the quit, nor the windows going, records anything afterwards.
    popover.reset();
    for (int pass = 0; pass < 4; ++pass)
        QCoreApplication::processEvents();
    EXPECT_EQ(storeRowsBesidesTheSession(store), before);
}

// Each Showing value paired with each Route: five windows by two routes, ten cases.
const QuitCase cases[] = {
    { "full-screen prompt, tray menu", Showing::fullScreenPrompt, Route::trayMenu },
    { "full-screen prompt, SIGTERM", Showing::fullScreenPrompt, Route::terminationSignal },
    { "full-screen break, tray menu", Showing::fullScreenBreak, Route::trayMenu },
    { "full-screen break, SIGTERM", Showing::fullScreenBreak, Route::terminationSignal },
    { "banner prompt, tray menu", Showing::bannerPrompt, Route::trayMenu },
    { "banner prompt, SIGTERM", Showing::bannerPrompt, Route::terminationSignal },
    { "banner break, tray menu", Showing::bannerBreak, Route::trayMenu },
    { "banner break, SIGTERM", Showing::bannerBreak, Route::terminationSignal },
    { "break in the popover, tray menu", Showing::popoverBreak, Route::trayMenu },
    { "break in the popover, SIGTERM", Showing::popoverBreak, Route::terminationSignal },
};

// The instantiation prefix EveryWindow is joined to each case's index, while PrintTo supplies the
// readable name in the output.
INSTANTIATE_TEST_SUITE_P(EveryWindow, QuitX11Test, testing::ValuesIn(cases));

}
