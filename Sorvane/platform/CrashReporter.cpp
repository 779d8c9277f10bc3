#include "platform/CrashReporter.h"

#include "services/PendingCrashReports.h"

#include <QByteArray>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <execinfo.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

namespace {

constexpr int fatalSignals[] = { SIGSEGV, SIGBUS, SIGILL, SIGFPE, SIGABRT };
constexpr int maximumFrames = 128;

// Filled once before the handler is installed; the handler only reads them.
int g_folderDescriptor { -1 };
char g_partialName[96] {};
char g_reportName[96] {};
char g_header[512] {};
size_t g_headerLength { 0 };
std::atomic_flag g_handling = ATOMIC_FLAG_INIT;
alignas(16) char g_alternateStack[64 * 1024];

void writeAll(int fd, const char* data, size_t length)
{
    while (length > 0) {
        const ssize_t written = ::write(fd, data, length);
        if (written < 0) {
            if (errno == EINTR)
                continue;
            return;
        }
        data += written;
        length -= static_cast<size_t>(written);
    }
}

void writeText(int fd, const char* text)
{
    writeAll(fd, text, std::strlen(text));
}

void writeNumber(int fd, long long value)
{
    char digits[24];
    size_t position = sizeof digits;
    const bool negative = value < 0;
    unsigned long long magnitude = negative ? 0ULL - static_cast<unsigned long long>(value) : value;
    do {
        digits[--position] = static_cast<char>('0' + magnitude % 10);
        magnitude /= 10;
    } while (magnitude > 0);
    if (negative)
        digits[--position] = '-';
    writeAll(fd, digits + position, sizeof digits - position);
}

const char* signalName(int signal)
{
    switch (signal) {
    case SIGSEGV:
        return "SIGSEGV";
    case SIGBUS:
        return "SIGBUS";
    case SIGILL:
        return "SIGILL";
    case SIGFPE:
        return "SIGFPE";
    case SIGABRT:
        return "SIGABRT";
    default:
        return "unknown";
    }
}

void onFatalSignal(int signal, siginfo_t*, void*)
{
    // A second fault (in another thread, or inside this handler) goes straight to the default action.
    if (!g_handling.test_and_set()) {
        const int fd = ::openat(g_folderDescriptor, g_partialName, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        if (fd >= 0) {
            writeAll(fd, g_header, g_headerLength);
            writeText(fd, "signal: ");
            writeNumber(fd, signal);
            writeText(fd, " (");
            writeText(fd, signalName(signal));
            writeText(fd, ")\ntime: ");
            timespec now {};
            ::clock_gettime(CLOCK_REALTIME, &now);
            writeNumber(fd, now.tv_sec);
            writeText(fd, "\nbacktrace:\n");
            void* frames[maximumFrames];
            const int count = ::backtrace(frames, maximumFrames);
            ::backtrace_symbols_fd(frames, count, fd);
            ::fsync(fd);
            ::close(fd);
            ::renameat(g_folderDescriptor, g_partialName, g_folderDescriptor, g_reportName);
        }
    }
    // SA_RESETHAND restored the default action: end the process with the same signal.
    ::raise(signal);
}

bool copyInto(char* destination, size_t capacity, const QByteArray& text)
{
    if (static_cast<size_t>(text.size()) >= capacity)
        return false;
    std::memcpy(destination, text.constData(), static_cast<size_t>(text.size()));
    destination[text.size()] = '\0';
    return true;
}

}

CrashReporter::CrashReporter(CrashReportUploading& uploader, QString folder)
    : m_uploader(uploader)
    , m_folder(std::move(folder))
{
}

void CrashReporter::start(const CrashReportOptions& options)
{
    if (m_started)
        return;
    m_started = true;
    installHandler(m_folder, options);
    PendingCrashReports::send(m_folder, options, m_uploader);
}

bool CrashReporter::installHandler(const QString& folder, const CrashReportOptions& options)
{
    if (g_folderDescriptor >= 0)
        return true;
    if (!QDir().mkpath(folder))
        return false;
    QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);

    const QByteArray base = QByteArrayLiteral("crash-") + QByteArray::number(QDateTime::currentSecsSinceEpoch()) + '-'
        + QByteArray::number(static_cast<qint64>(::getpid()));
    const QByteArray header = QByteArrayLiteral("release: ") + options.releaseName.toUtf8()
        + QByteArrayLiteral("\nenvironment: ") + options.environment.toUtf8()
        + QByteArrayLiteral("\nplatform: linux\n");
    if (!copyInto(g_partialName, sizeof g_partialName, base + ".partial")
        || !copyInto(g_reportName, sizeof g_reportName, base + PendingCrashReports::reportSuffix)
        || !copyInto(g_header, sizeof g_header, header))
        return false;
    g_headerLength = static_cast<size_t>(header.size());

    const int fd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return false;
    g_folderDescriptor = fd;

    // The first backtrace() call may load the unwinder, which is not safe inside a signal handler.
    void* warmUp[1];
    ::backtrace(warmUp, 1);

    // A stack overflow leaves no stack for the handler: give it its own.
    stack_t alternate {};
    alternate.ss_sp = g_alternateStack;
    alternate.ss_size = sizeof g_alternateStack;
    ::sigaltstack(&alternate, nullptr);

    struct sigaction action { };
    action.sa_sigaction = onFatalSignal;
    action.sa_flags = SA_SIGINFO | SA_ONSTACK | SA_RESETHAND;
    sigemptyset(&action.sa_mask);
    for (int signal : fatalSignals)
        ::sigaction(signal, &action, nullptr);
    return true;
}
