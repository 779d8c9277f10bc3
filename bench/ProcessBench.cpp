// The whole program as a user runs it: a Release build under a private X server with a window manager,
// a tray host and a session bus of its own, against temporary XDG folders, each state in a fresh
// session for an idle minute: the tray alone (then a minute each of about 40 key presses a second,
// a letter and then a modifier, injected through xdotool), a first launch's welcome tour on its first
// page, the popover open on its Now tab, and a running walk and breathe break shown in the popover.
// CPU time and wake-ups are read from the scheduler's account of every thread in /proc.
#include "model/RawValueEnum.h"
#include "model/RecoveryType.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QHash>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <benchmark/benchmark.h>
#include <csignal>
#include <functional>
#include <sqlite3.h>
#include <unistd.h>

namespace {

constexpr double measuredSeconds = 60;
constexpr int keyDelayMs = 25;

// Time on the CPU (the scheduler's own account, /proc/<pid>/task/*/schedstat, nanoseconds) and
// wake-ups (voluntary context switches: each time the thread slept and was woken) of each live
// thread. The tick-sampled utime/stime of /proc/<pid>/stat over-counts a process that wakes on
// timers: it tends to be running when the sampling tick fires.
struct ThreadAccount {
    double cpuSeconds { 0 };
    qint64 wakeUps { 0 };
};
using ThreadAccounts = QHash<QString, ThreadAccount>;

ThreadAccounts threadAccounts(qint64 pid)
{
    const QDir tasks(QStringLiteral("/proc/%1/task").arg(pid));
    ThreadAccounts accounts;
    for (const QString& task : tasks.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        ThreadAccount account;
        QFile schedstat(tasks.filePath(task + QStringLiteral("/schedstat")));
        if (schedstat.open(QIODevice::ReadOnly))
            account.cpuSeconds = schedstat.readAll().split(' ').value(0).toDouble() / 1e9;
        QFile status(tasks.filePath(task + QStringLiteral("/status")));
        if (status.open(QIODevice::ReadOnly)) {
            for (const QByteArray& line : status.readAll().split('\n')) {
                if (line.startsWith("voluntary_ctxt_switches:"))
                    account.wakeUps = line.mid(24).trimmed().toLongLong();
            }
        }
        accounts.insert(task, account);
    }
    return accounts;
}

// What the process spent since before, per minute; a thread that ended in between counts nothing
// (pool threads that expire do little).
struct Minute {
    double cpuSeconds { 0 };
    double wakeUps { 0 };
};

Minute perMinuteSince(qint64 pid, const ThreadAccounts& before, double seconds)
{
    Minute minute;
    const ThreadAccounts now = threadAccounts(pid);
    for (auto it = now.cbegin(); it != now.cend(); ++it) {
        const ThreadAccount earlier = before.value(it.key());
        minute.cpuSeconds += it.value().cpuSeconds - earlier.cpuSeconds;
        minute.wakeUps += double(it.value().wakeUps - earlier.wakeUps);
    }
    minute.cpuSeconds *= 60.0 / seconds;
    minute.wakeUps *= 60.0 / seconds;
    return minute;
}

double loadAverage()
{
    QFile file(QStringLiteral("/proc/loadavg"));
    return file.open(QIODevice::ReadOnly) ? file.readAll().split(' ').value(0).toDouble() : 0.0;
}

double residentMegabytes(qint64 pid)
{
    QFile file(QStringLiteral("/proc/%1/status").arg(pid));
    if (!file.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& line : file.readAll().split('\n')) {
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').value(0).toDouble() / 1024.0;
    }
    return 0;
}

void seedReturningUser(const QString& configHome)
{
    const QString folder = configHome + QStringLiteral("/com.sorvane.app");
    QDir().mkpath(folder);
    QFile defaults(folder + QStringLiteral("/defaults.ini"));
    if (defaults.open(QIODevice::WriteOnly))
        defaults.write("[General]\nhasCompletedOnboarding=true\nhasCompletedOnboardingTour=true\n");
}

void waitSeconds(double seconds)
{
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < seconds * 1000)
        QThread::msleep(50);
}

enum class Profile { returningUser, firstLaunch };

// A private desktop session: Xvfb, openbox, trayer and a session bus, all stopped at the end. A
// returning user's profile (onboarding and tour done) shows the tray alone; a first launch shows the
// welcome tour.
class PrivateSession {
public:
    explicit PrivateSession(Profile profile)
    {
        int number = 150 + int(QCoreApplication::applicationPid() % 50);
        while (QFile::exists(QStringLiteral("/tmp/.X11-unix/X%1").arg(number)))
            ++number;
        display = QStringLiteral(":%1").arg(number);
        environment.insert(QStringLiteral("DISPLAY"), display);
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        environment.insert(QStringLiteral("XDG_SESSION_TYPE"), QStringLiteral("x11"));
        environment.remove(QStringLiteral("WAYLAND_DISPLAY"));
        for (const char* name : { "XDG_DATA_HOME", "XDG_CONFIG_HOME", "XDG_STATE_HOME", "XDG_CACHE_HOME" })
            environment.insert(QString::fromLatin1(name), m_home.path() + QLatin1Char('/') + QString::fromLatin1(name));
        if (profile == Profile::returningUser)
            seedReturningUser(environment.value(QStringLiteral("XDG_CONFIG_HOME")));

        start(QStringLiteral("Xvfb"),
            { display, QStringLiteral("-screen"), QStringLiteral("0"), QStringLiteral("1920x1080x24"),
                QStringLiteral("-noreset"), QStringLiteral("-nolisten"), QStringLiteral("tcp") });
        for (int i = 0; i < 100 && !QFile::exists(QStringLiteral("/tmp/.X11-unix/X%1").arg(number)); ++i)
            QThread::msleep(50);
        QThread::msleep(300);
        start(QStringLiteral("openbox"), {});
        start(QStringLiteral("trayer"),
            { QStringLiteral("--edge"), QStringLiteral("top"), QStringLiteral("--align"), QStringLiteral("right"),
                QStringLiteral("--widthtype"), QStringLiteral("request"), QStringLiteral("--height"),
                QStringLiteral("24") });
        QProcess bus;
        bus.start(QStringLiteral("dbus-daemon"),
            { QStringLiteral("--session"), QStringLiteral("--fork"), QStringLiteral("--nopidfile"),
                QStringLiteral("--print-address=1"), QStringLiteral("--print-pid=1") });
        bus.waitForFinished(10000);
        const QList<QByteArray> lines = bus.readAllStandardOutput().split('\n');
        environment.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), QString::fromLatin1(lines.value(0)));
        m_busPid = lines.value(1).toLongLong();
        QThread::msleep(500);
    }

    ~PrivateSession()
    {
        for (auto it = m_processes.rbegin(); it != m_processes.rend(); ++it) {
            (*it)->terminate();
            (*it)->waitForFinished(5000);
        }
        if (m_busPid > 0)
            ::kill(pid_t(m_busPid), SIGTERM);
    }

    std::unique_ptr<QProcess>& start(const QString& program, const QStringList& arguments)
    {
        auto process = std::make_unique<QProcess>();
        process->setProcessEnvironment(environment);
        process->setStandardOutputFile(QProcess::nullDevice());
        process->setStandardErrorFile(QProcess::nullDevice());
        process->start(program, arguments);
        process->waitForStarted(10000);
        m_processes.push_back(std::move(process));
        return m_processes.back();
    }

    QString display;
    QProcessEnvironment environment { QProcessEnvironment::systemEnvironment() };

private:
    QTemporaryDir m_home;
    std::vector<std::unique_ptr<QProcess>> m_processes;
    qint64 m_busPid { 0 };
};

struct InputMinute {
    double cpuPerMinute { 0 };
    double eventsPerSecond { 0 };
};

void xdotool(const PrivateSession& session, const QStringList& arguments)
{
    QProcess tool;
    tool.setProcessEnvironment(session.environment);
    tool.start(QStringLiteral("xdotool"), arguments);
    tool.waitForFinished(30000);
}

// One xdotool run types the whole minute: a separate process per event would cost more than what is
// measured. Nothing has the focus in the private session, so the keys go nowhere.
InputMinute typeForAMinute(const PrivateSession& session, qint64 pid, const QString& key)
{
    const int events = int(measuredSeconds * 1000 / keyDelayMs);
    QStringList arguments { QStringLiteral("key"), QStringLiteral("--delay"), QString::number(keyDelayMs) };
    for (int i = 0; i < events; ++i)
        arguments << key;
    QProcess input;
    input.setProcessEnvironment(session.environment);
    const ThreadAccounts before = threadAccounts(pid);
    QElapsedTimer clock;
    clock.start();
    input.start(QStringLiteral("xdotool"), arguments);
    input.waitForFinished(int(measuredSeconds * 3000));
    const double seconds = clock.elapsed() / 1000.0;
    return { perMinuteSince(pid, before, seconds).cpuSeconds, events / seconds };
}

// Starts Sorvane in the session and waits until it counts input; false (with the reason set on state)
// when it cannot.
bool startSorvane(QProcess& sorvane, const PrivateSession& session, benchmark::State& state)
{
    sorvane.setProcessEnvironment(session.environment);
    sorvane.setStandardOutputFile(QProcess::nullDevice());
    sorvane.start(QStringLiteral(SORVANE_BINARY), {});
    if (!sorvane.waitForStarted(10000)) {
        state.SkipWithError("Sorvane did not start");
        return false;
    }
    QByteArray log;
    for (int i = 0; i < 300 && !log.contains("Sensing:"); ++i) {
        sorvane.waitForReadyRead(100);
        log += sorvane.readAllStandardError();
    }
    if (!log.contains("input XInput2")) {
        state.SkipWithError("no XInput2 input counting under the private display");
        return false;
    }
    return true;
}

Minute idleMinute(qint64 pid)
{
    QElapsedTimer clock;
    const ThreadAccounts before = threadAccounts(pid);
    clock.start();
    waitSeconds(measuredSeconds);
    return perMinuteSince(pid, before, clock.elapsed() / 1000.0);
}

void report(benchmark::State& state, const Minute& minute, qint64 pid)
{
    state.counters["cpu_s_per_min"] = minute.cpuSeconds;
    state.counters["wakeups_per_min"] = minute.wakeUps;
    state.counters["rss_mb"] = residentMegabytes(pid);
    state.counters["load_average"] = loadAverage();
}

// trayer stands at the top right of the 1920-pixel screen, 24 pixels high, holding our icon alone.
const QStringList trayIconCentre { QStringLiteral("1908"), QStringLiteral("12") };

void clickTrayIcon(const PrivateSession& session, const QString& button)
{
    xdotool(session,
        QStringList { QStringLiteral("mousemove") } + trayIconCentre + QStringList { QStringLiteral("click"), button });
}

// Starts a break from the tray menu. Upwards from nothing selected, the menu of a returning user in
// a build without update checks reads: Quit, About, Show Welcome Tour, Send Feedback, Show in Taskbar,
// Launch at Login, Settings, then the breaks from breathe up to walk.
void startBreakFromTrayMenu(const PrivateSession& session, RecoveryType type)
{
    clickTrayIcon(session, QStringLiteral("3"));
    waitSeconds(1.5);
    xdotool(session, { QStringLiteral("mousemove"), QStringLiteral("600"), QStringLiteral("700") });
    const int fromBottom = 8 + (int(RecoveryType::breathe) - int(type));
    QStringList keys { QStringLiteral("key") };
    for (int i = 0; i < fromBottom; ++i)
        keys << QStringLiteral("Up");
    keys << QStringLiteral("Return");
    xdotool(session, keys);
    waitSeconds(1.5);
}

// Ends the running break from the tray menu (its first item), so that the store records it.
void endBreakFromTrayMenu(const PrivateSession& session)
{
    clickTrayIcon(session, QStringLiteral("3"));
    waitSeconds(1.5);
    xdotool(session, { QStringLiteral("mousemove"), QStringLiteral("600"), QStringLiteral("700") });
    xdotool(session, { QStringLiteral("key"), QStringLiteral("Down"), QStringLiteral("Return") });
    waitSeconds(1.5);
}

// The breaks the store recorded, by type.
QStringList recordedBreaks(const PrivateSession& session)
{
    const QString path
        = session.environment.value(QStringLiteral("XDG_DATA_HOME")) + QStringLiteral("/com.sorvane.app/Sorvane.store");
    QStringList types;
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(path.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* statement = nullptr;
        if (sqlite3_prepare_v2(db, "SELECT ZTYPERAWVALUE FROM ZSTOREDRECOVERYSESSION", -1, &statement, nullptr)
            == SQLITE_OK) {
            while (sqlite3_step(statement) == SQLITE_ROW)
                types << QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(statement, 0)));
        }
        sqlite3_finalize(statement);
    }
    sqlite3_close(db);
    return types;
}

void stop(QProcess& sorvane)
{
    sorvane.terminate();
    sorvane.waitForFinished(10000);
}

// The tray alone, for a returning user: an idle minute, then typing.
void BM_TrayMinute(benchmark::State& state)
{
    for (auto _ : state) {
        PrivateSession session(Profile::returningUser);
        QProcess sorvane;
        if (!startSorvane(sorvane, session, state))
            return;
        const qint64 pid = sorvane.processId();
        // Start-up work (store maintenance, catalog index, the popover painted once aside) is not
        // part of the steady state, nor are the paint engine's worker threads it started: they end
        // 30 s after their last task.
        waitSeconds(40);

        report(state, idleMinute(pid), pid);

        const InputMinute letters = typeForAMinute(session, pid, QStringLiteral("a"));
        // A modifier key changes the keyboard state, which the X server sends to the toolkit of every
        // client (Qt keeps its key mapping with it): a cost of any X application, shown apart.
        const InputMinute modifiers = typeForAMinute(session, pid, QStringLiteral("shift"));
        const double inputRss = residentMegabytes(pid);
        stop(sorvane);

        state.counters["input_cpu_s_per_min"] = letters.cpuPerMinute;
        state.counters["input_events_per_s"] = letters.eventsPerSecond;
        state.counters["modifier_input_cpu_s_per_min"] = modifiers.cpuPerMinute;
        state.counters["modifier_events_per_s"] = modifiers.eventsPerSecond;
        state.counters["rss_mb_after_input_min"] = inputRss;
        state.counters["clean_exit"] = sorvane.exitStatus() == QProcess::NormalExit && sorvane.exitCode() == 0;
    }
}
BENCHMARK(BM_TrayMinute)->Iterations(1)->Unit(benchmark::kSecond);

// Starts Sorvane in a fresh session of the profile, lets start-up settle, brings it into the state
// to measure (whose own opening is not part of the rest) and reports its idle minute; before it
// stops, leave runs, and after, check (given the session's store).
struct StateMinute {
    Profile profile { Profile::returningUser };
    std::function<void(const PrivateSession&)> enter;
    std::function<void(const PrivateSession&)> leave;
    std::function<void(const PrivateSession&)> check;
};

void measure(benchmark::State& state, const StateMinute& minute)
{
    PrivateSession session(minute.profile);
    QProcess sorvane;
    if (!startSorvane(sorvane, session, state))
        return;
    const qint64 pid = sorvane.processId();
    waitSeconds(10);
    if (minute.enter) {
        minute.enter(session);
        waitSeconds(5);
    }
    report(state, idleMinute(pid), pid);
    if (minute.leave)
        minute.leave(session);
    stop(sorvane);
    if (minute.check)
        minute.check(session);
}

// A first launch: the welcome tour is open on its first page (the mark pulses).
void BM_TourFirstPageMinute(benchmark::State& state)
{
    for (auto _ : state)
        measure(state, { Profile::firstLaunch, {}, {}, {} });
}
BENCHMARK(BM_TourFirstPageMinute)->Iterations(1)->Unit(benchmark::kSecond);

// The popover opened from the tray icon on its Now tab, the awareness ring breathing.
void BM_PopoverNowTabMinute(benchmark::State& state)
{
    for (auto _ : state) {
        measure(state,
            { Profile::returningUser,
                [](const PrivateSession& session) { clickTrayIcon(session, QStringLiteral("1")); }, {}, {} });
    }
}
BENCHMARK(BM_PopoverNowTabMinute)->Iterations(1)->Unit(benchmark::kSecond);

// A break started from the tray menu, shown in the popover: the countdown ticks and glides, the orb
// and the countdown's glow breathe, the breathe break's ring paces the breath.
void BM_RunningBreakMinute(benchmark::State& state)
{
    const auto type = static_cast<RecoveryType>(state.range(0));
    for (auto _ : state) {
        measure(state,
            { Profile::returningUser,
                [type](const PrivateSession& session) {
                    startBreakFromTrayMenu(session, type);
                    clickTrayIcon(session, QStringLiteral("1"));
                },
                [](const PrivateSession& session) { endBreakFromTrayMenu(session); },
                [type, &state](const PrivateSession& session) {
                    // The break measured is the one asked for.
                    if (recordedBreaks(session) != QStringList { rawValue(type) })
                        state.SkipWithError("the tray menu did not start the break asked for");
                } });
    }
}
BENCHMARK(BM_RunningBreakMinute)
    ->Arg(int(RecoveryType::walk))
    ->Arg(int(RecoveryType::breathe))
    ->Iterations(1)
    ->Unit(benchmark::kSecond);

}

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
