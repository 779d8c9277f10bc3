// The whole program as a user runs it: a Release build under a private X server with a window manager,
// a tray host and a session bus of its own, against temporary XDG folders. One minute idle, then one
// minute each of about 40 key presses a second (a letter, then a modifier) injected through xdotool;
// then a first launch's idle minute with the welcome tour open. CPU time is read from /proc.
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
#include <unistd.h>

namespace {

constexpr double measuredSeconds = 60;
constexpr int keyDelayMs = 25;

// Time on the CPU of each live thread, in seconds, from the scheduler's own account
// (/proc/<pid>/task/*/schedstat, nanoseconds). The tick-sampled utime/stime of /proc/<pid>/stat
// over-counts a process that wakes on timers: it tends to be running when the sampling tick fires.
using ThreadTimes = QHash<QString, double>;

ThreadTimes threadCpuSeconds(qint64 pid)
{
    const QDir tasks(QStringLiteral("/proc/%1/task").arg(pid));
    ThreadTimes times;
    for (const QString& task : tasks.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        QFile file(tasks.filePath(task + QStringLiteral("/schedstat")));
        if (file.open(QIODevice::ReadOnly))
            times.insert(task, file.readAll().split(' ').value(0).toDouble() / 1e9);
    }
    return times;
}

// CPU seconds spent since before; a thread that ended in between counts nothing (pool threads that
// expire do little).
double cpuSecondsSince(qint64 pid, const ThreadTimes& before)
{
    double seconds = 0;
    const ThreadTimes now = threadCpuSeconds(pid);
    for (auto it = now.cbegin(); it != now.cend(); ++it)
        seconds += it.value() - before.value(it.key(), 0);
    return seconds;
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
    const ThreadTimes cpu = threadCpuSeconds(pid);
    QElapsedTimer clock;
    clock.start();
    input.start(QStringLiteral("xdotool"), arguments);
    input.waitForFinished(int(measuredSeconds * 3000));
    const double seconds = clock.elapsed() / 1000.0;
    return { cpuSecondsSince(pid, cpu) / (seconds / 60.0), events / seconds };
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

double idleCpuPerMinute(qint64 pid)
{
    QElapsedTimer clock;
    const ThreadTimes cpu = threadCpuSeconds(pid);
    clock.start();
    waitSeconds(measuredSeconds);
    return cpuSecondsSince(pid, cpu) / (clock.elapsed() / 60000.0);
}

void BM_WholeProcessMinute(benchmark::State& state)
{
    for (auto _ : state) {
        PrivateSession session(Profile::returningUser);
        QProcess sorvane;
        if (!startSorvane(sorvane, session, state))
            return;
        const qint64 pid = sorvane.processId();
        // Start-up work (store maintenance, catalog index) is not part of the steady state.
        waitSeconds(10);

        const double idleCpu = idleCpuPerMinute(pid);
        const double idleRss = residentMegabytes(pid);

        const InputMinute letters = typeForAMinute(session, pid, QStringLiteral("a"));
        // A modifier key changes the keyboard state, which the X server sends to the toolkit of every
        // client (Qt keeps its key mapping with it): a cost of any X application, shown apart.
        const InputMinute modifiers = typeForAMinute(session, pid, QStringLiteral("shift"));
        const double inputRss = residentMegabytes(pid);

        sorvane.terminate();
        sorvane.waitForFinished(10000);

        state.counters["idle_cpu_s_per_min"] = idleCpu;
        state.counters["input_cpu_s_per_min"] = letters.cpuPerMinute;
        state.counters["input_events_per_s"] = letters.eventsPerSecond;
        state.counters["modifier_input_cpu_s_per_min"] = modifiers.cpuPerMinute;
        state.counters["modifier_events_per_s"] = modifiers.eventsPerSecond;
        state.counters["rss_mb_after_idle_min"] = idleRss;
        state.counters["rss_mb_after_input_min"] = inputRss;
        state.counters["clean_exit"] = sorvane.exitStatus() == QProcess::NormalExit && sorvane.exitCode() == 0;
    }
}
BENCHMARK(BM_WholeProcessMinute)->Iterations(1)->Unit(benchmark::kSecond);

// A first launch: the welcome tour is open on its first page (the mark pulses) for an idle minute.
void BM_FirstLaunchTourMinute(benchmark::State& state)
{
    for (auto _ : state) {
        PrivateSession session(Profile::firstLaunch);
        QProcess sorvane;
        if (!startSorvane(sorvane, session, state))
            return;
        const qint64 pid = sorvane.processId();
        waitSeconds(10);
        state.counters["tour_idle_cpu_s_per_min"] = idleCpuPerMinute(pid);
        state.counters["rss_mb"] = residentMegabytes(pid);
        sorvane.terminate();
        sorvane.waitForFinished(10000);
    }
}
BENCHMARK(BM_FirstLaunchTourMinute)->Iterations(1)->Unit(benchmark::kSecond);

}

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
