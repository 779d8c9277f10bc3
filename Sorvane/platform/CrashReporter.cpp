/*
 * Writes a crash report from inside a fatal-signal handler, then lets the signal end the process.
 * installHandler does all the work that is not async-signal-safe ahead of time: it builds the file
 * names and header, opens the crash folder, collects the user's homes and names as patterns,
 * creates a scratch file, loads the unwinder and sets up an alternate stack, and only then
 * installs onFatalSignal. The handler reads only those globals. It writes a .partial file, passes
 * the backtrace through the scratch file to replace each pattern with "~", and renames the file to
 * its report name. start installs the handler once, then sends earlier reports.
 */
#include "platform/CrashReporter.h"

#include "services/PendingCrashReports.h"
#include "services/UserIdentity.h"

#include <QByteArray>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <algorithm>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <execinfo.h>
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

namespace {

// The handler is installed for each of these signals and re-raises the same signal once the report
// is written.
constexpr int fatalSignals[] = { SIGSEGV, SIGBUS, SIGILL, SIGFPE, SIGABRT };
// backtrace() stores at most this many frames, so frames deeper than 128 are left out of the
// report.
constexpr int maximumFrames = 128;

// Filled once before the handler is installed; the handler only reads them.
int g_folderDescriptor { -1 };
// The report is written under this name and renamed to g_reportName only after fsync, so a file
// under the report name has been fully written.
char g_partialName[96] {};
char g_reportName[96] {};
// Copied with its terminating NUL by copyInto; g_headerLength lets the handler write it without
// scanning.
char g_header[512] {};
size_t g_headerLength { 0 };
// The first handler entry sets this, and nothing clears it, so only one report is written per
// process.
std::atomic_flag g_handling = ATOMIC_FLAG_INIT;
// Handed to sigaltstack in installHandler and used because of SA_ONSTACK.
alignas(16) char g_alternateStack[64 * 1024];

// The user's homes and names, replaced by "~" in the backtrace as the handler writes it.
struct Pattern {
    // Not NUL-terminated: length gives the extent, and add() rejects any text of 512 bytes or
    // more.
    char text[512];
    size_t length;
    // Homes match byte for byte and end at a path-name boundary; user names match ASCII
    // case-insensitively and only as whole words.
    bool isHome;
};
// add() silently drops patterns past the sixteenth.
constexpr size_t maximumPatterns = 16;
Pattern g_patterns[maximumPatterns] {};
size_t g_patternCount { 0 };
// copyStripped holds back this many bytes plus one so that a match is never cut at a read
// boundary.
size_t g_longestPattern { 0 };
// The backtrace is written here first, then read back and copied into the report with the patterns
// replaced: backtrace_symbols_fd() is the only way to name frames inside the handler, and it writes
// the libraries' paths as they were loaded.
int g_scratchDescriptor { -1 };
// Holds backtrace text read from the scratch file, including an undecided tail carried over from
// the previous read.
char g_scratch[64 * 1024];
// OutputBuffer batches replaced output here, so the report does not take one write call per byte.
char g_output[4096];

// Retries after EINTR and continues after partial writes; any other error drops the rest, because
// nothing can be reported from inside the handler.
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

// Builds digits from the right end of the buffer. For -42 the magnitude is 42; the loop writes '2'
// and then '4', and '-' goes in front, giving "-42". 24 bytes hold 19 digits plus a sign.
void writeNumber(int fd, long long value)
{
    char digits[24];
    size_t position = sizeof digits;
    const bool negative = value < 0;
    // Negating in unsigned arithmetic keeps LLONG_MIN correct: 0 - 2^63 modulo 2^64 is 2^63.
    unsigned long long magnitude = negative ? 0ULL - static_cast<unsigned long long>(value) : value;
    do {
        digits[--position] = static_cast<char>('0' + magnitude % 10);
        magnitude /= 10;
    } while (magnitude > 0);
    if (negative)
        digits[--position] = '-';
    writeAll(fd, digits + position, sizeof digits - position);
}

bool isWordByte(char byte)
{
    const auto value = static_cast<unsigned char>(byte);
    // Bytes of 0x80 and above count as word bytes, so a UTF-8 user name is treated as one word.
    return (value >= '0' && value <= '9') || (value >= 'a' && value <= 'z') || (value >= 'A' && value <= 'Z')
        || value == '_' || value >= 0x80;
}

// A home continues with "/" or ends where its last component ends.
bool isPathNameByte(char byte)
{
    return isWordByte(byte) || byte == '.' || byte == '-';
}

char lowered(char byte)
{
    // ASCII-only lowering; non-ASCII bytes of a name must match exactly.
    return byte >= 'A' && byte <= 'Z' ? static_cast<char>(byte - 'A' + 'a') : byte;
}

bool matchesAt(const char* data, size_t available, const Pattern& pattern)
{
    // Also covers a pattern that runs past the bytes held so far.
    if (pattern.length > available)
        return false;
    for (size_t i = 0; i < pattern.length; ++i) {
        if (pattern.isHome ? data[i] != pattern.text[i] : lowered(data[i]) != lowered(pattern.text[i]))
            return false;
    }
    return true;
}

// put() flushes only when g_output is full, so the caller must call flush() at the end or the last
// bytes are lost.
struct OutputBuffer {
    int fd;
    size_t used { 0 };

    void put(char byte)
    {
        if (used == sizeof g_output)
            flush();
        g_output[used++] = byte;
    }
    void flush()
    {
        writeAll(fd, g_output, used);
        used = 0;
    }
};

// Copies the scratch file into `fd`, each home and whole-word user name replaced by "~".
void copyStripped(int fd)
{
    OutputBuffer out { fd };
    size_t held = 0;
    bool ended = false;
    char previous = '\n';
    // Runs until the scratch file has ended and every held byte has been decided.
    while (!ended || held > 0) {
        if (!ended) {
            // Appends after the bytes held back from the previous pass.
            const ssize_t got = ::read(g_scratchDescriptor, g_scratch + held, sizeof g_scratch - held);
            if (got > 0)
                held += static_cast<size_t>(got);
            else if (got == 0 || errno != EINTR)
                ended = true;
        }
        // A pattern and the byte after it must be in hand to decide; the rest waits for the next read.
        const size_t decidable = ended ? held : (held > g_longestPattern + 1 ? held - g_longestPattern - 1 : 0);
        size_t at = 0;
        // With a longest pattern of 11 and 100 bytes held before the end, bytes 0 to 87 are
        // decided and bytes 88 to 99 move to the front for the next read.
        while (at < decidable) {
            bool replaced = false;
            // Patterns are tried in array order, so at one position homes, which are added first,
            // win over names.
            for (size_t p = 0; p < g_patternCount && !replaced; ++p) {
                const Pattern& pattern = g_patterns[p];
                // A user name must not follow a word byte; previous starts as '\n', so a name at
                // the very start still counts.
                if (!pattern.isHome && isWordByte(previous))
                    continue;
                if (!matchesAt(g_scratch + at, held - at, pattern))
                    continue;
                const size_t end = at + pattern.length;
                const bool endsHere
                    = end == held || (pattern.isHome ? !isPathNameByte(g_scratch[end]) : !isWordByte(g_scratch[end]));
                if (!endsHere)
                    continue;
                out.put('~');
                // '~' is not a word byte, so a user name that follows a replaced home can also be
                // replaced.
                previous = '~';
                at = end;
                replaced = true;
            }
            if (!replaced) {
                previous = g_scratch[at];
                out.put(g_scratch[at++]);
            }
        }
        // Only the undecided tail remains; after the end, at equals held, and the loop stops.
        std::memmove(g_scratch, g_scratch + at, held - at);
        held -= at;
    }
    out.flush();
}

// Lowercase digits with an "0x" prefix and no padding, so 31 is written as "0x1f"; the buffer fits
// 16 digits plus the prefix.
void writeHex(int fd, uintptr_t value)
{
    char digits[2 + 2 * sizeof value];
    size_t position = sizeof digits;
    do {
        digits[--position] = "0123456789abcdef"[value % 16];
        value /= 16;
    } while (value > 0);
    digits[--position] = 'x';
    digits[--position] = '0';
    writeAll(fd, digits + position, sizeof digits - position);
}

// Covers the five signals in fatalSignals; any other number is written as "unknown".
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

// Uses only the globals prepared by installHandler and calls that need no allocation or locks.
void onFatalSignal(int signal, siginfo_t*, void*)
{
    // A second fault (in another thread, or inside this handler) goes straight to the default action.
    if (!g_handling.test_and_set()) {
        // O_EXCL makes the open fail if a file under the partial name already exists, and then no
        // report is written; the new file is readable by its owner only.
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
            // Only whole seconds are written; nanoseconds are dropped.
            writeNumber(fd, now.tv_sec);
            writeText(fd, "\nbacktrace:\n");
            void* frames[maximumFrames];
            const int count = ::backtrace(frames, maximumFrames);
            // The scratch file is reused across calls, so it is rewound and emptied before
            // backtrace_symbols_fd writes to it; if either step fails, the raw-address branch
            // runs.
            if (g_scratchDescriptor >= 0 && ::lseek(g_scratchDescriptor, 0, SEEK_SET) == 0
                && ::ftruncate(g_scratchDescriptor, 0) == 0) {
                ::backtrace_symbols_fd(frames, count, g_scratchDescriptor);
                // Rewound again so that copyStripped reads from the first symbol line.
                if (::lseek(g_scratchDescriptor, 0, SEEK_SET) == 0)
                    copyStripped(fd);
            } else {
                // Without a scratch file the frames go in unnamed, so that no path can carry a name.
                for (int i = 0; i < count; ++i) {
                    writeHex(fd, reinterpret_cast<uintptr_t>(frames[i]));
                    writeText(fd, "\n");
                }
            }
            ::fsync(fd);
            ::close(fd);
            ::renameat(g_folderDescriptor, g_partialName, g_folderDescriptor, g_reportName);
        }
    }
    // SA_RESETHAND restored the default action: end the process with the same signal.
    ::raise(signal);
}

// Turns UserIdentity's homes and names into patterns while allocation is still allowed.
void preparePatterns()
{
    const UserIdentity user = UserIdentity::current();
    auto add = [](const QString& text, bool isHome) {
        const QByteArray bytes = text.toUtf8();
        // Empty texts, texts that do not fit in Pattern::text, and anything after the sixteenth
        // pattern are skipped.
        if (bytes.isEmpty() || g_patternCount == maximumPatterns || size_t(bytes.size()) >= sizeof Pattern::text)
            return;
        Pattern& pattern = g_patterns[g_patternCount++];
        std::memcpy(pattern.text, bytes.constData(), size_t(bytes.size()));
        pattern.length = size_t(bytes.size());
        pattern.isHome = isHome;
        // Tracks the longest pattern added, which sets how much copyStripped holds back.
        g_longestPattern = std::max(g_longestPattern, pattern.length);
    };
    // Homes first and longest first, so that "/home/alice" becomes "~" rather than "/home/~".
    for (const QString& home : user.homes)
        add(home, true);
    for (const QString& name : user.userNames)
        add(name, false);
}

// Needs room for the NUL: with a capacity of 96, at most 95 bytes are copied; anything longer
// returns false and leaves the destination untouched.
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
    // A second call returns before installing the handler or sending reports again.
    if (m_started)
        return;
    m_started = true;
    installHandler(m_folder, options);
    // Pending reports are sent whether or not installHandler succeeded.
    PendingCrashReports::send(m_folder, options, m_uploader);
}

bool CrashReporter::installHandler(const QString& folder, const CrashReportOptions& options)
{
    // An open folder descriptor marks an earlier successful call; later calls return true and keep
    // the first folder and header.
    if (g_folderDescriptor >= 0)
        return true;
    if (!QDir().mkpath(folder))
        return false;
    // Limits the folder to its owner.
    QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);

    // The name is built from the start time in seconds and the process id: 1000 seconds and pid 42
    // give "crash-1000-42".
    const QByteArray base = QByteArrayLiteral("crash-") + QByteArray::number(QDateTime::currentSecsSinceEpoch()) + '-'
        + QByteArray::number(static_cast<qint64>(::getpid()));
    const QByteArray header = QByteArrayLiteral("release: ") + options.releaseName.toUtf8()
        + QByteArrayLiteral("\nenvironment: ") + options.environment.toUtf8()
        + QByteArrayLiteral("\nplatform: linux\n");
    // If any name or the header does not fit, the call returns before opening the folder, so no
    // handler is installed.
    if (!copyInto(g_partialName, sizeof g_partialName, base + ".partial")
        || !copyInto(g_reportName, sizeof g_reportName, base + PendingCrashReports::reportSuffix)
        || !copyInto(g_header, sizeof g_header, header))
        return false;
    g_headerLength = static_cast<size_t>(header.size());

    // Kept open for the life of the process so the handler can use openat and renameat without
    // resolving the folder path.
    const int fd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return false;
    g_folderDescriptor = fd;

    preparePatterns();
    // If this fails, the descriptor stays -1 and the handler writes raw frame addresses.
    g_scratchDescriptor = ::memfd_create("sorvane-crash-backtrace", MFD_CLOEXEC);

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
    // SA_RESETHAND restores the default action on entry, which is what the handler's re-raise
    // relies on; sa_mask is empty, so no other signals are blocked while it runs.
    action.sa_flags = SA_SIGINFO | SA_ONSTACK | SA_RESETHAND;
    sigemptyset(&action.sa_mask);
    // The results of sigaction are not checked.
    for (int signal : fatalSignals)
        ::sigaction(signal, &action, nullptr);
    return true;
}
