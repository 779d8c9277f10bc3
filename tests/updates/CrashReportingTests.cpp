/*
 * Exercises crash reporting from start-up to delivery: spotting a preview host from two
 * environment variables, building the release name and report address, starting the reporting
 * client, removing homes and user names from report text, and posting pending report files through
 * a fake uploader. The removal is checked three ways: fixed tables, thousands of generated paths
 * checked by namesTheUser, and real reports left by a child process that crashes under a chosen
 * home. Environment values are set per scope with ScopedEnvironmentVariable. The file tests share
 * CrashReportFilesTest, which provides temporary XDG folders, the pending-report folder and a fake
 * uploader.
 */
#include "services/CrashReporting.h"
#include "services/CrashReportingClient.h"
#include "services/PendingCrashReports.h"
#include "services/PreviewHost.h"
#include "services/UserIdentity.h"
#include "support/FakeUpdatePlatform.h"
#include "support/ScopedEnvironmentVariable.h"
#include "support/TestEnvironment.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <pwd.h>
#include <random>
#include <unistd.h>

namespace {

// Either variable set to exactly "1" marks a preview host, whatever the other one holds, while
// "true", " 1", "01" and empty strings do not; a null pointer, shown as <unset> in the trace,
// stands for a variable that is not set.
TEST(PreviewHost, onlyTheExactValueOneMarksAPreviewHost)
{
    struct Case {
        const char* previews;
        const char* playgrounds;
        bool preview;
    };
    const Case cases[] = {
        { nullptr, nullptr, false },
        { "1", nullptr, true },
        { "1", "0", true },
        { "0", "1", true },
        { nullptr, "1", true },
        { "true", nullptr, false },
        { " 1", "01", false },
        { "", "", false },
    };
    for (const Case& c : cases) {
        // The trace adds the pair of values to any failure message, so the failing row can be
        // identified.
        SCOPED_TRACE(
            std::string(c.previews ? c.previews : "<unset>") + "/" + (c.playgrounds ? c.playgrounds : "<unset>"));
        ScopedEnvironmentVariable previews("XCODE_RUNNING_FOR_PREVIEWS", c.previews);
        ScopedEnvironmentVariable playgrounds("XCODE_RUNNING_FOR_PLAYGROUNDS", c.playgrounds);
        // The check runs while both scoped variables of this row are in effect, before they go out
        // of scope at the end of the loop body.
        EXPECT_EQ(isRunningForPreviews(), c.preview);
    }
}

// The release name is the fixed prefix, "@", the version, "+" and the build; a missing build
// becomes 0, and an empty bundle version gives "0+0".
TEST(CrashReporting, releaseNameAndAddress)
{
    EXPECT_EQ(CrashReporting::releaseName({ QStringLiteral("1.4.2"), QStringLiteral("88") }),
        QStringLiteral("sorvane@1.4.2+88"));
    EXPECT_EQ(
        CrashReporting::releaseName({ QStringLiteral("1.4.2"), std::nullopt }), QStringLiteral("sorvane@1.4.2+0"));
    EXPECT_EQ(CrashReporting::releaseName({}), QStringLiteral("sorvane@0+0"));

    const std::optional<QString> configured = QStringLiteral("https://crash.sorvane.app/report");
    {
        // An empty address variable counts as absent: reportAddress falls back to the configured
        // address, or to nullopt when none is configured.
        ScopedEnvironmentVariable empty(CrashReporting::addressVariable, "");
        EXPECT_EQ(CrashReporting::reportAddress(configured), configured);
        EXPECT_EQ(CrashReporting::reportAddress(std::nullopt), std::nullopt);
    }
    // A non-empty variable takes precedence over the configured address.
    ScopedEnvironmentVariable set(CrashReporting::addressVariable, "https://env.example/crash");
    EXPECT_EQ(CrashReporting::reportAddress(configured), QStringLiteral("https://env.example/crash"));
}

TEST(CrashReporting, startsTheClientOnceConfiguredAndNeverInAPreviewHost)
{
    // Both preview variables are cleared first, so a value inherited from the host running the
    // tests cannot block the start below.
    ScopedEnvironmentVariable noPreviews("XCODE_RUNNING_FOR_PREVIEWS", nullptr);
    ScopedEnvironmentVariable noPlaygrounds("XCODE_RUNNING_FOR_PLAYGROUNDS", nullptr);
    FakeCrashReportingClient client;
    {
        // This build's address is empty unless configured, so the environment decides here.
        ScopedEnvironmentVariable address(CrashReporting::addressVariable, "https://crash.sorvane.app/r");
        {
            // With either preview variable set to "1", start records nothing, even though an
            // address is available.
            ScopedEnvironmentVariable preview("XCODE_RUNNING_FOR_PREVIEWS", "1");
            CrashReporting::start(client);
            EXPECT_TRUE(client.starts.empty());
        }
        // Once the preview variable's scope has ended, the same call starts the client.
        CrashReporting::start(client);
    }
    // Exactly one recorded start shows that the call made inside the preview host added nothing.
    ASSERT_EQ(client.starts.size(), 1u);
    const CrashReportOptions& options = client.starts[0];
    EXPECT_EQ(options.address, QStringLiteral("https://crash.sorvane.app/r"));
    EXPECT_EQ(options.releaseName, CrashReporting::releaseName(BundleVersion::main()));
    EXPECT_TRUE(options.releaseName.startsWith(QLatin1String("sorvane@")));
    EXPECT_EQ(options.environment, QStringLiteral("production"));
    // Session tracking stays off, stack traces are attached and default personal information is
    // not sent.
    EXPECT_FALSE(options.autoSessionTracking);
    EXPECT_TRUE(options.attachStacktrace);
    EXPECT_FALSE(options.sendDefaultPii);

    // With the variable unset, the result depends on the address built into this binary, so the
    // no-start check only runs when that address is empty; start must then leave the count at one.
    ScopedEnvironmentVariable unset(CrashReporting::addressVariable, nullptr);
    if (CrashReporting::reportAddress().value_or(QString()).isEmpty()) {
        CrashReporting::start(client);
        EXPECT_EQ(client.starts.size(), 1u);
    }
}

// Any folder directly under /home is treated as a home and turned into "~", including other users'
// folders and names that only begin with the user name; paths outside /home are kept.
TEST(PendingCrashReports, stripsHomePaths)
{
    const QString home = QStringLiteral("/home/alice");
    const QString report = QStringLiteral("/home/alice/.local/bin/sorvane(+0x1a2b)[0x55d0]\n"
                                          "/home/alice\n"
                                          "/home/alicette/lib.so(+0x1)\n"
                                          "/home/bob/bin/x\n"
                                          "/usr/lib/x86_64-linux-gnu/libQt6Core.so.6(+0x99)\n");
    EXPECT_EQ(PendingCrashReports::stripHomePaths(report, UserIdentity::ofHome(home)),
        QStringLiteral("~/.local/bin/sorvane(+0x1a2b)[0x55d0]\n"
                       "~\n"
                       "~/lib.so(+0x1)\n"
                       "~/bin/x\n"
                       "/usr/lib/x86_64-linux-gnu/libQt6Core.so.6(+0x99)\n"));
    // A home of "/" would otherwise match every absolute path, so it changes nothing.
    EXPECT_EQ(
        PendingCrashReports::stripHomePaths(QStringLiteral("/opt/app/x"), UserIdentity::ofHome(QStringLiteral("/"))),
        QStringLiteral("/opt/app/x"));
}

// Doubled slashes, "./" and "../" segments, a trailing slash on the home and a file URL are all
// reduced to "~"; a file URL keeps only "file:". The user name is also replaced as a whole word
// anywhere and in any case, even outside paths, while longer words that only begin with it are
// left alone.
TEST(PendingCrashReports, stripsTheHomeAndTheUserNameInEverySpelling)
{
    struct Case {
        const char* home;
        const char* line;
        const char* expected;
    };
    const Case cases[] = {
        { "/home/alice", "/home//alice/bin/sorvane(+0x10)", "~/bin/sorvane(+0x10)" },
        { "/home/alice", "/home/./alice/.local/lib.so", "~/.local/lib.so" },
        { "/home/alice", "//home/alice//bin/x", "~/bin/x" },
        { "/home/alice", "/home/bob/../alice/x", "~/x" },
        { "/home/alice", "file:///home//alice/notes", "file:~/notes" },
        { "/home/alice/", "at /home/alice: done", "at ~: done" },
        { "/srv/users/alice", "/srv//users//alice/bin/x", "~/bin/x" },
        { "/srv/users/alice", "/srv/./users/alice", "~" },
        { "/srv/users/alice", "/media/alice/disk/x", "/media/~/disk/x" },
        { "/srv/users/alice", "/home//carol/x", "~/x" },
        // Paths without a home or user name keep their spelling.
        { "/home/alice", "/usr//lib/./libQt6Core.so.6(+0x99)", "/usr//lib/./libQt6Core.so.6(+0x99)" },
        { "/home/alice", "/opt/alicette/x", "/opt/alicette/x" },
        // Past the first home of a path, and outside paths.
        { "/home/alice", "/home/bob/home/alice/x", "~/~/x" },
        { "/home/alice", "/home/alice/src/alice/x", "~/src/~/x" },
        { "/home/alice", "/var/home/carol/x", "/var/~/x" },
        { "/home/alice", "/opt/Alice-tools/lib.so", "/opt/~-tools/lib.so" },
        { "/home/alice", "user alice (uid 1000)", "user ~ (uid 1000)" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        EXPECT_EQ(PendingCrashReports::stripHomePaths(
                      QString::fromUtf8(c.line), UserIdentity::ofHome(QString::fromUtf8(c.home))),
            QString::fromUtf8(c.expected));
    }
}

// Whether `name` stands in `text` as a word of its own (case aside).
bool containsWord(const QString& text, const QString& name)
{
    // The lookbehind and lookahead reject a neighbouring word character, so the name matches only
    // as a whole word; escaping makes characters such as "." in the name literal. Unicode
    // properties let \w cover non-ASCII letters, so a name followed by an accented letter counts
    // as part of a longer word.
    const QRegularExpression word(
        QStringLiteral("(?<![\\w])") + QRegularExpression::escape(name) + QStringLiteral("(?![\\w])"),
        QRegularExpression::CaseInsensitiveOption | QRegularExpression::UseUnicodePropertiesOption);
    return word.match(text).hasMatch();
}

// Whether `home` stands in `text` as a folder: not followed by more of a file name.
bool containsFolder(const QString& text, const QString& home)
{
    // A home followed by a word character, ".", or "-" is the start of another file name, so
    // "<home>-dev" and "<home>.bak" do not count, while "<home>/x", "<home>)" and "<home>:" do.
    const QRegularExpression folder(QRegularExpression::escape(home) + QStringLiteral("(?![\\w.-])"));
    return folder.match(text).hasMatch();
}

// Whether a report still names the user: a user name as a word or a home as a folder.
std::optional<QString> namesTheUser(const QString& text, const UserIdentity& user)
{
    // User names are checked before homes, and the first hit is returned so the failure message
    // can show what remained.
    for (const QString& name : user.userNames) {
        if (containsWord(text, name))
            return name;
    }
    for (const QString& home : user.homes) {
        if (containsFolder(text, home))
            return home;
    }
    return std::nullopt;
}

// Report lines made of paths built at random from a pool of components around the user's homes.
class PathGenerator {
public:
    // Only a reference to the user is kept, so the UserIdentity must outlive the generator. The
    // engine is seeded, so the same seed repeats the same lines from one run to the next with a
    // given standard library.
    PathGenerator(const UserIdentity& user, QStringList components, unsigned seed)
        : m_user(user)
        , m_components(std::move(components))
        , m_random(seed)
    {
    }

    QString line()
    {
        static const QStringList before = { QString(), QStringLiteral("at "), QStringLiteral("file://"),
            QStringLiteral("HOME="), QStringLiteral("(") };
        static const QStringList after = { QString(), QStringLiteral("(+0x1a2b) [0x55d0]"), QStringLiteral(":12"),
            QStringLiteral(")"), QStringLiteral(" done") };
        QString path;
        // Starts 0 and 1 begin the path at one of the user's homes or at "/home/<component>";
        // starts 2 and 3 (and 0 when there is no home) begin empty, so the path is made only of
        // components. For example, start 1 with "lib" and two further components might give
        // "/home/lib/x86_64//..".
        const int start = pick(4);
        if (start == 0 && !m_user.homes.isEmpty())
            path = m_user.homes[pick(int(m_user.homes.size()))];
        else if (start == 1)
            path = QStringLiteral("/home/") + m_components[pick(int(m_components.size()))];
        // Between one and six components are appended, each joined with "//" one time in five. The
        // empty and "." and ".." components in the pools produce doubled slashes and relative
        // segments.
        for (int i = 0, count = 1 + pick(6); i < count; ++i)
            path += (pick(5) == 0 ? QStringLiteral("//") : QStringLiteral("/"))
                + m_components[pick(int(m_components.size()))];
        return before[pick(int(before.size()))] + path + after[pick(int(after.size()))];
    }

private:
    // Returns a value from 0 to count - 1 inclusive, so count must be at least 1 and the component
    // pool must not be empty.
    int pick(int count) { return std::uniform_int_distribution<int>(0, count - 1)(m_random); }

    const UserIdentity& m_user;
    QStringList m_components;
    std::mt19937 m_random;
};

TEST(PendingCrashReports, noStrippedReportNamesTheUser)
{
    QTemporaryDir root;
    ASSERT_TRUE(root.isValid());
    // A home reached through a link, whose real folder has another name.
    const QString realHome = root.path() + QStringLiteral("/data/u-4711");
    ASSERT_TRUE(QDir().mkpath(realHome));
    ASSERT_TRUE(QDir().mkpath(root.path() + QStringLiteral("/home")));
    const QString linkedHome = root.path() + QStringLiteral("/home/alice");
    // The link gives the home a second spelling whose real folder does not contain the user name.
    ASSERT_TRUE(QFile::link(realHome, linkedHome));

    struct Layout {
        const char* label;
        UserIdentity user;
    };
    const Layout layouts[] = {
        { "home under /home", UserIdentity::ofHome(QStringLiteral("/home/alice")) },
        { "home outside /home", UserIdentity::ofHome(QStringLiteral("/srv/users/alice")) },
        { "home inside another home", UserIdentity::ofHome(QStringLiteral("/home/bob/home/alice")) },
        { "home through a link", UserIdentity::ofHome(linkedHome) },
    };
    for (const Layout& layout : layouts) {
        SCOPED_TRACE(layout.label);
        // Without a user name, the pool would have no near misses and the word check would have
        // nothing to look for.
        ASSERT_FALSE(layout.user.userNames.isEmpty());
        QStringList components = { QStringLiteral("home"), QStringLiteral("Users"), QStringLiteral("bob"),
            QStringLiteral("lib"), QStringLiteral("."), QStringLiteral(".."), QString(), QStringLiteral("x86_64"),
            QStringLiteral("libQt6Core.so.6") };
        // Each name is added together with near misses: upper case, which containsWord still
        // matches, and longer words or file names that must not count as the name.
        for (const QString& name : layout.user.userNames)
            components << name << name.toUpper() << name + QStringLiteral("tte") << QStringLiteral("x") + name
                       << name + QStringLiteral("-dev") << name + QStringLiteral(".bak");
        // Homes are added without their leading slash, so joining a component with "/" or "//"
        // rebuilds a home in the middle of a longer path.
        for (const QString& home : layout.user.homes)
            components << home.mid(1);
        // A fixed seed makes any failure reproducible from the printed line.
        PathGenerator generator(layout.user, components, 20261216);
        for (int i = 0; i < 3000; ++i) {
            const QString line = generator.line();
            const QString stripped = PendingCrashReports::stripHomePaths(line, layout.user);
            const std::optional<QString> named = namesTheUser(stripped, layout.user);
            // The streamed message is built only when the assertion fails, so named is
            // dereferenced only when a name was found.
            ASSERT_FALSE(named) << qPrintable(line) << " -> " << qPrintable(stripped) << " still names "
                                << qPrintable(*named);
        }
    }

    // Paths that name nobody keep their spelling.
    const UserIdentity alice = UserIdentity::ofHome(QStringLiteral("/home/alice"));
    // This pool lacks "home" and the user name as a whole word, but it keeps near misses such as a
    // longer word and an "x" prefix.
    PathGenerator neutral(alice,
        { QStringLiteral("usr"), QStringLiteral("lib"), QStringLiteral("."), QStringLiteral("alicette"),
            QStringLiteral("xalice"), QStringLiteral("libQt6Core.so.6"), QStringLiteral("opt") },
        7);
    for (int i = 0; i < 1000; ++i) {
        const QString line = neutral.line();
        // Start 0 adds the user's home and start 1 adds "/home/", so lines containing "home" are
        // skipped; every other line must come back unchanged.
        if (line.contains(QLatin1String("home")))
            continue;
        EXPECT_EQ(PendingCrashReports::stripHomePaths(line, alice).toStdString(), line.toStdString());
    }
}

class CrashReportFilesTest : public ::testing::Test {
protected:
    // Creates the folder if needed and returns the full path; the QFile closes when it goes out of
    // scope at return, so the text is on disk before the caller uses it.
    QString writeReport(const QString& name, const QByteArray& text)
    {
        QDir().mkpath(folder);
        QFile file(folder + QLatin1Char('/') + name);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text);
        return file.fileName();
    }

    // Runs the same configure step as the application, so the fixed environment and release name
    // come from it rather than from the test.
    CrashReportOptions optionsFor(const QString& address)
    {
        CrashReportOptions options;
        CrashReporting::configure(options, address);
        return options;
    }

    // Members are built in declaration order, so the temporary XDG folders exist before
    // PendingCrashReports::folder() is read into folder.
    TempXdgDirs xdg;
    QString folder { PendingCrashReports::folder() };
    FakeCrashReportUploader uploader;
};

TEST_F(CrashReportFilesTest, postsPendingReportsOnlyToAConfiguredHttpsAddress)
{
    // The real home path is placed in the backtrace, so the delivered body shows whether it was
    // replaced.
    const QByteArray text
        = "release: sorvane@1.0.0+1\nbacktrace:\n" + QDir::homePath().toUtf8() + "/bin/sorvane(+0x10)\n";
    const QString first = writeReport(QStringLiteral("crash-1-10.crash"), text);
    // A ".partial" name marks a report that is still being written; it must be skipped and kept.
    const QString unfinished = writeReport(QStringLiteral("crash-2-11.partial"), "release: half");

    // An empty address, plain http and text that is not a URL each lead to no post, and the report
    // file stays.
    for (const QString& address :
        { QString(), QStringLiteral("http://crash.sorvane.app/r"), QStringLiteral("not a url") }) {
        PendingCrashReports::send(folder, optionsFor(address), uploader);
        EXPECT_TRUE(uploader.bodies.isEmpty()) << qPrintable(address);
    }
    EXPECT_TRUE(QFile::exists(first));

    // An undelivered report stays for the next launch.
    uploader.delivers = false;
    int delivered = -1;
    // The callback receives the number of reports delivered; a refusing uploader leads to 0.
    PendingCrashReports::send(folder, optionsFor(QStringLiteral("https://crash.sorvane.app/r")), uploader,
        [&](int count) { delivered = count; });
    EXPECT_EQ(delivered, 0);
    EXPECT_TRUE(QFile::exists(first));

    uploader.delivers = true;
    uploader.bodies.clear();
    PendingCrashReports::send(folder, optionsFor(QStringLiteral("https://crash.sorvane.app/r")), uploader,
        [&](int count) { delivered = count; });
    // One delivery: the ".crash" file is sent and the ".partial" file is not.
    EXPECT_EQ(delivered, 1);
    ASSERT_EQ(uploader.bodies.size(), 1);
    EXPECT_EQ(uploader.addresses.last(), QUrl(QStringLiteral("https://crash.sorvane.app/r")));
    const QJsonObject body = QJsonDocument::fromJson(uploader.bodies[0]).object();
    EXPECT_EQ(body.value(QLatin1String("environment")).toString(), QStringLiteral("production"));
    EXPECT_TRUE(body.value(QLatin1String("release")).toString().startsWith(QLatin1String("sorvane@")));
    const QString report = body.value(QLatin1String("report")).toString();
    // The home in the backtrace arrives as "~", and the full home path is gone.
    EXPECT_TRUE(report.contains(QLatin1String("~/bin/sorvane(+0x10)")));
    EXPECT_FALSE(report.contains(QDir::homePath()));
    // A delivered report is removed, so it is not sent again at the next launch.
    EXPECT_FALSE(QFile::exists(first));
    EXPECT_TRUE(QFile::exists(unfinished)) << "a half-written report is never sent";
}

// Runs the crash child from `program` with `home` as its home; it leaves a report in `folder`.
void crashChild(const QString& program, const QString& home, const QString& folder)
{
    QProcess child;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // Let the child's own handler see the signal instead of the sanitizer's.
    environment.insert(QStringLiteral("ASAN_OPTIONS"), QStringLiteral("handle_segv=0:handle_abort=0"));
    // HOME is overridden only when a home is given; otherwise the child inherits the test's own.
    if (!home.isEmpty())
        environment.insert(QStringLiteral("HOME"), home);
    child.setProcessEnvironment(environment);
    // The child takes the report folder as its only argument.
    child.start(program, { folder });
    ASSERT_TRUE(child.waitForFinished(60'000));
    // "armed" proves the handler was installed before the signal was raised.
    EXPECT_EQ(child.readAllStandardOutput(), QByteArrayLiteral("armed\n"));
    // CrashExit means the child died from the signal rather than returning, so the handler let the
    // signal end the process after writing; stderr is printed on failure.
    EXPECT_EQ(child.exitStatus(), QProcess::CrashExit) << child.readAllStandardError().constData();
}

TEST_F(CrashReportFilesTest, fatalSignalLeavesAReport)
{
    crashChild(QStringLiteral(CRASH_CHILD), QString(), folder);

    // Exactly one finished report is expected in the folder.
    const QStringList reports = PendingCrashReports::pendingFiles(folder);
    ASSERT_EQ(reports.size(), 1);
    // No ".partial" file remains, so the handler finished writing the report.
    EXPECT_TRUE(QDir(folder).entryList({ QStringLiteral("*.partial") }, QDir::Files).isEmpty());
    QFile file(reports[0]);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // The report must not be readable by the group or by others.
    EXPECT_EQ(file.permissions() & (QFileDevice::ReadGroup | QFileDevice::ReadOther), QFileDevice::Permissions());
    const QString text = QString::fromUtf8(file.readAll());
    // The header lines come in a fixed order with signal 11 named SIGSEGV; the time varies, so
    // only the text up to "time: " is compared.
    EXPECT_TRUE(text.startsWith(QLatin1String(
        "release: sorvane@1.0.0+1\nenvironment: production\nplatform: linux\nsignal: 11 (SIGSEGV)\ntime: ")))
        << qPrintable(text);
    const qsizetype backtrace = text.indexOf(QLatin1String("\nbacktrace:\n"));
    ASSERT_GE(backtrace, 0);
    // At least three line breaks from the backtrace marker onward mean the report holds some
    // frames.
    EXPECT_GE(text.mid(backtrace).count(QLatin1Char('\n')), 3) << "at least a few frames";
}

TEST_F(CrashReportFilesTest, theHandlersReportNamesNoUser)
{
    QTemporaryDir root;
    ASSERT_TRUE(root.isValid());
    struct Case {
        const char* label;
        bool linked;
    };
    for (const Case& c : { Case { "plain home", false }, Case { "home through a link", true } }) {
        SCOPED_TRACE(c.label);
        // Each case gets its own base folder, so the two reports and homes cannot be confused.
        const QString base = root.path() + QLatin1Char('/') + QString::fromUtf8(c.linked ? "linked" : "plain");
        // The program runs from inside the home, so every frame of it carries the home's path.
        const QString realHome
            = base + (c.linked ? QStringLiteral("/data/zoltan-home") : QStringLiteral("/home/zoltan"));
        QString home = realHome;
        ASSERT_TRUE(QDir().mkpath(realHome + QStringLiteral("/bin")));
        // In the linked case HOME names the link, while the program runs from the real folder,
        // which has a different name.
        if (c.linked) {
            ASSERT_TRUE(QDir().mkpath(base + QStringLiteral("/home")));
            home = base + QStringLiteral("/home/zoltan");
            ASSERT_TRUE(QFile::link(realHome, home));
        }
        const QString program = realHome + QStringLiteral("/bin/crash_reporter_child");
        ASSERT_TRUE(QFile::copy(QStringLiteral(CRASH_CHILD), program));
        // Owner read and execute are enough to run the copied binary.
        ASSERT_TRUE(QFile::setPermissions(program, QFileDevice::ReadOwner | QFileDevice::ExeOwner));
        const QString reportFolder = base + QStringLiteral("/crashes");
        crashChild(program, home, reportFolder);

        const QStringList reports = PendingCrashReports::pendingFiles(reportFolder);
        ASSERT_EQ(reports.size(), 1);
        QFile file(reports[0]);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const QString text = QString::fromUtf8(file.readAll());
        // The frames show "~/bin/...", so the real folder was replaced even when HOME named only
        // the link.
        EXPECT_TRUE(text.contains(QLatin1String("~/bin/crash_reporter_child("))) << qPrintable(text);
        UserIdentity user = UserIdentity::ofHome(home);
        // The real folder is added to the homes, and the name of the account running the test is
        // added to the user names (when getpwuid finds it), so the check also catches either one
        // in the report.
        user.homes << realHome;
        if (const passwd* entry = ::getpwuid(::getuid()))
            user.userNames << QString::fromLocal8Bit(entry->pw_name);
        const std::optional<QString> named = namesTheUser(text, user);
        EXPECT_FALSE(named) << "names " << qPrintable(named.value_or(QString())) << " in\n" << qPrintable(text);
    }
}

}
