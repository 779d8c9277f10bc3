#include "app/AppState.h"
#include "menubar/ContextMenuActions.h"
#include "menubar/ContextMenuModel.h"
#include "menubar/MenuBarContextMenu.h"
#include "menubar/MenuBarController.h"
#include "menubar/PopoverSuppression.h"
#include "support/AppStateRig.h"
#include "support/QtPrinters.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QMutex>
#include <QProcess>
#include <QRegularExpression>
#include <QThread>
#include <gtest/gtest.h>

// Under a StatusNotifierItem host the tray menu leaves the process over DBusMenu. A watcher of the
// test's own (on a thread of its own, so that it answers while the test waits) stands in for the
// desktop's; the exported menu is read and clicked with gdbus, as a host would.

namespace {

const QString watcherService = QStringLiteral("org.kde.StatusNotifierWatcher");

class FakeStatusNotifierWatcher final : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.kde.StatusNotifierWatcher")
    Q_PROPERTY(bool IsStatusNotifierHostRegistered READ isHostRegistered)
    Q_PROPERTY(int ProtocolVersion READ protocolVersion)
    Q_PROPERTY(QStringList RegisteredStatusNotifierItems READ items)

public:
    bool isHostRegistered() const { return true; }
    int protocolVersion() const { return 0; }
    QStringList items() const
    {
        QMutexLocker lock(&m_mutex);
        return m_items;
    }

public slots:
    // The item names its own service; Qt's names are "org.kde.StatusNotifierItem-<pid>-<n>".
    Q_SCRIPTABLE void RegisterStatusNotifierItem(const QString& service)
    {
        QMutexLocker lock(&m_mutex);
        m_items << service;
    }
    Q_SCRIPTABLE void RegisterStatusNotifierHost(const QString&) { }

private:
    mutable QMutex m_mutex;
    QStringList m_items;
};

// The watcher answers on a connection and a thread of its own.
struct WatcherOnItsThread {
    WatcherOnItsThread()
    {
        watcher.moveToThread(&thread);
        thread.start();
    }
    ~WatcherOnItsThread()
    {
        bus.unregisterService(watcherService);
        QDBusConnection::disconnectFromBus(QStringLiteral("watcher"));
        thread.quit();
        thread.wait();
    }

    QThread thread;
    FakeStatusNotifierWatcher watcher;
    QDBusConnection bus
        = QDBusConnection::connectToBus(qEnvironmentVariable("DBUS_SESSION_BUS_ADDRESS"), QStringLiteral("watcher"));
};

bool waitFor(const std::function<bool()>& condition, int milliseconds)
{
    QElapsedTimer elapsed;
    elapsed.start();
    while (!condition()) {
        if (elapsed.elapsed() > milliseconds)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(5);
    }
    return true;
}

// Runs gdbus against the exported menu while this thread keeps serving the bus.
QString gdbusCall(const QString& service, const QString& method, const QStringList& arguments)
{
    QProcess process;
    process.start(QStringLiteral("gdbus"),
        QStringList { QStringLiteral("call"), QStringLiteral("--session"), QStringLiteral("--dest"), service,
            QStringLiteral("--object-path"), QStringLiteral("/MenuBar"), QStringLiteral("--method"),
            QStringLiteral("com.canonical.dbusmenu.") + method, QStringLiteral("--") }
            + arguments);
    waitFor([&] { return process.state() == QProcess::NotRunning; }, 20000);
    EXPECT_EQ(process.exitCode(), 0) << process.readAllStandardError().toStdString();
    return QString::fromUtf8(process.readAllStandardOutput());
}

struct ExportedItem {
    int id;
    QString line; // "-" for a separator, else the label
};

// The items of a GetLayout answer in the order they stand, submenus' items after their parent.
std::vector<ExportedItem> exportedItems(const QString& layout)
{
    std::vector<ExportedItem> items;
    static const QRegularExpression item(QStringLiteral(R"(\((\d+), \{([^{}]*)\})"));
    static const QRegularExpression label(QStringLiteral(R"('label': <'([^']*)'>)"));
    for (const auto& match : item.globalMatch(layout)) {
        const int id = match.captured(1).toInt();
        const QString properties = match.captured(2);
        if (id == 0)
            continue;
        if (properties.contains(QStringLiteral("'type': <'separator'>")))
            items.push_back({ id, QStringLiteral("-") });
        else
            items.push_back({ id, label.match(properties).captured(1) });
    }
    return items;
}

QStringList modelLines(const QList<ContextMenuItem>& items)
{
    QStringList lines;
    for (const ContextMenuItem& item : items) {
        lines << (item.kind == ContextMenuItem::Kind::separator ? QStringLiteral("-") : item.title);
        lines << modelLines(item.children);
    }
    return lines;
}

}

TEST(TrayMenuExportTest, AStatusNotifierHostReadsTheSameMenuAndItsClicksRunTheCommands)
{
    ASSERT_FALSE(qEnvironmentVariableIsEmpty("DBUS_SESSION_BUS_ADDRESS"));
    WatcherOnItsThread host;
    FakeStatusNotifierWatcher& watcher = host.watcher;
    ASSERT_TRUE(host.bus.registerObject(QStringLiteral("/StatusNotifierWatcher"), &watcher,
        QDBusConnection::ExportScriptableSlots | QDBusConnection::ExportAllProperties));
    ASSERT_TRUE(host.bus.registerService(watcherService));

    {
        AppStateRig rig;
        rig.start();
        MenuBarController menuBar;
        menuBar.setup(*rig.state, nullptr);
        ContextMenuActions actions(*rig.state, menuBar, rig.application, rig.clock, {});
        MenuBarContextMenu menu(*rig.state, menuBar.popoverSuppression(), actions);
        menuBar.setContextMenu(menu.menu());

        ASSERT_TRUE(waitFor([&] { return !watcher.items().isEmpty(); }, 10000)) << "the tray icon never registered";
        const QString service = watcher.items().front();

        // A host announces the opening, then reads the layout.
        gdbusCall(service, QStringLiteral("AboutToShow"), { QStringLiteral("0") });
        EXPECT_EQ(menuBar.popoverSuppression().depth(), 1) << "the open menu holds the popover away";
        const std::vector<ExportedItem> items
            = exportedItems(gdbusCall(service, QStringLiteral("GetLayout"), { "0", "-1", "[]" }));
        QStringList lines;
        for (const ExportedItem& item : items)
            lines << item.line;
        EXPECT_EQ(lines, modelLines(ContextMenuModel::build(MenuBarContextMenu::captureState(*rig.state))));

        // A click on "Show in Taskbar" toggles it and gives the popover back; the close that follows changes
        // nothing more.
        const auto dock = std::find_if(items.begin(), items.end(),
            [](const ExportedItem& item) { return item.line == QStringLiteral("Show in Taskbar"); });
        ASSERT_NE(dock, items.end());
        const bool shown = rig.state->isShowInDockEnabled();
        gdbusCall(service, QStringLiteral("Event"),
            { QString::number(dock->id), QStringLiteral("clicked"), QStringLiteral("<0>"), QStringLiteral("0") });
        EXPECT_TRUE(waitFor([&] { return rig.state->isShowInDockEnabled() != shown; }, 5000));
        EXPECT_EQ(menuBar.popoverSuppression().depth(), 0);
        gdbusCall(service, QStringLiteral("Event"),
            { QStringLiteral("0"), QStringLiteral("closed"), QStringLiteral("<0>"), QStringLiteral("0") });
        EXPECT_EQ(menuBar.popoverSuppression().depth(), 0);
    }
}

#include "TrayMenuExportTests.moc"
