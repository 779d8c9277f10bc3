/*
 * Runs the real program as a child process for the tests, plus free helpers for X11, the tray and
 * the store. The environment is copied at construction and can be changed through runFaster,
 * preload or environment() until start() applies it. Start sends stdout to the null device and
 * keeps stderr apart, and standardError() gathers it across calls. Every wait goes through
 * runUntil, which polls a condition while running the caller's event loop. xdotool, storeQuery and
 * startTrayHost work independently of any SorvaneProcess.
 */
#include "SorvaneProcess.h"

#include "model/XdgPaths.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QThread>
#include <csignal>
#include <gtest/gtest.h>
#include <sqlite3.h>

SorvaneProcess::SorvaneProcess()
    : m_environment(QProcessEnvironment::systemEnvironment())
{
    // Leak checking would fail every run at exit; the sanitizers themselves stay on.
    m_environment.insert(
        QStringLiteral("ASAN_OPTIONS"), QStringLiteral("detect_leaks=0:abort_on_error=1:verify_asan_link_order=0"));
}

SorvaneProcess::~SorvaneProcess()
{
    // A child still running when the object goes is killed and waited for, up to 5 s.
    if (isRunning()) {
        m_process.kill();
        m_process.waitForFinished(5000);
    }
}

QString SorvaneProcess::binary()
{
    // Empty when the variable is unset.
    return qEnvironmentVariable("SORVANE_BINARY");
}

void SorvaneProcess::runFaster(int factor, qint64 offsetSeconds)
{
    // The library itself rather than the faketime wrapper, which would stand between the test and the
    // program's process id.
    preload(QStringLiteral("/usr/lib/x86_64-linux-gnu/faketime/libfaketime.so.1"));
    // For example, a factor of 10 and an offset of 60 give "+60 x10".
    m_environment.insert(QStringLiteral("FAKETIME"), QStringLiteral("+%1 x%2").arg(offsetSeconds).arg(factor));
    // Under faked time fontconfig rebuilds its caches from the whole font tree whenever it starts,
    // which Qt does at exit when nothing drew text: one small font folder keeps that short.
    QFile config(m_fontconfig.filePath(QStringLiteral("fonts.conf")));
    // The file lives in a temporary folder owned by this object. If it cannot be written,
    // FONTCONFIG_FILE is left unset and the default configuration applies.
    if (config.open(QIODevice::WriteOnly)) {
        config.write("<?xml version=\"1.0\"?>\n<fontconfig><dir>/usr/share/fonts/truetype/dejavu</dir><cachedir>"
            + m_fontconfig.path().toUtf8() + "</cachedir></fontconfig>\n");
        m_environment.insert(QStringLiteral("FONTCONFIG_FILE"), config.fileName());
    }
}

void SorvaneProcess::preload(const QString& library)
{
    // Libraries build up in call order: "a.so" and then "b.so" give "a.so:b.so".
    const QString loaded = m_environment.value(QStringLiteral("LD_PRELOAD"));
    m_environment.insert(
        QStringLiteral("LD_PRELOAD"), loaded.isEmpty() ? library : loaded + QLatin1Char(':') + library);
}

void SorvaneProcess::start(const QStringList& arguments)
{
    // The stderr gathered from an earlier start() is dropped, so waits see only this run.
    m_standardError.clear();
    m_process.setProcessEnvironment(m_environment);
    m_process.setProcessChannelMode(QProcess::SeparateChannels);
    // Standard output is thrown away, so its pipe never fills.
    m_process.setStandardOutputFile(QProcess::nullDevice());
    m_process.start(binary(), arguments);
    // A failed start leaves the process not running, so the waits that follow end at once.
    m_process.waitForStarted(10000);
}

bool SorvaneProcess::waitForExit(std::chrono::milliseconds timeout)
{
    return runUntil([this] { return !isRunning(); }, timeout);
}

bool SorvaneProcess::waitForStandardError(const QString& text, std::chrono::milliseconds timeout)
{
    // Stops as soon as the process ends, then checks once more, so an exit without the text gives
    // false.
    return runUntil([this, &text] { return standardError().contains(text) || !isRunning(); }, timeout)
        && standardError().contains(text);
}

QString SorvaneProcess::standardError()
{
    // readAllStandardError consumes what it returns, so each call appends it to what earlier calls
    // gathered.
    m_standardError += m_process.readAllStandardError();
    return QString::fromLocal8Bit(m_standardError);
}

void SorvaneProcess::signal(int signalNumber)
{
    // Only a running process is signalled, so no leftover process id gets the signal.
    if (isRunning())
        ::kill(pid_t(m_process.processId()), signalNumber);
}

bool runUntil(const std::function<bool()>& condition, std::chrono::milliseconds timeout)
{
    QElapsedTimer elapsed;
    elapsed.start();
    // The condition is tested before the timeout, so one that already holds returns true even for
    // a zero timeout. Each pass processes events for up to 20 ms, then sleeps 10 ms.
    while (!condition()) {
        if (elapsed.elapsed() >= timeout.count())
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(10);
    }
    return true;
}

void xdotool(const QStringList& arguments)
{
    QProcess process;
    process.start(QStringLiteral("xdotool"), arguments);
    ASSERT_TRUE(process.waitForFinished(10000));
    ASSERT_EQ(process.exitCode(), 0) << arguments.join(' ').toStdString();
}

QString storePath()
{
    return XdgPaths::dataHome() + QStringLiteral("/com.sorvane.app/Sorvane.store");
}

std::vector<QStringList> storeQuery(const char* sql)
{
    std::vector<QStringList> rows;
    sqlite3* db = nullptr;
    // On a failed open or prepare no rows are returned.
    if (sqlite3_open_v2(QFile::encodeName(storePath()).constData(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_busy_timeout(db, 1000);
        sqlite3_stmt* statement = nullptr;
        if (sqlite3_prepare_v2(db, sql, -1, &statement, nullptr) == SQLITE_OK) {
            while (sqlite3_step(statement) == SQLITE_ROW) {
                QStringList row;
                for (int i = 0; i < sqlite3_column_count(statement); ++i)
                    row << QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(statement, i)));
                rows.push_back(row);
            }
        }
        sqlite3_finalize(statement);
    }
    sqlite3_close(db);
    return rows;
}

void startTrayHost(QProcess& tray)
{
    // A 24-pixel-high strip at the top right of the screen, whose width follows its icons.
    tray.start(QStringLiteral("trayer"),
        { QStringLiteral("--edge"), QStringLiteral("top"), QStringLiteral("--align"), QStringLiteral("right"),
            QStringLiteral("--widthtype"), QStringLiteral("request"), QStringLiteral("--height"),
            QStringLiteral("24") });
    ASSERT_TRUE(tray.waitForStarted(5000));
}
