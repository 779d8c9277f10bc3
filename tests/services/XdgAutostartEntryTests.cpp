/*
 * Checks how an autostart desktop entry writes its Exec value and manages its file under temporary
 * XDG folders. parseExec reads an Exec value back in two passes, string escapes then quoting, and
 * each case must round-trip to the original program path. Registering writes the entry, and the
 * program's own DesktopEntry reader must find the same program in it. Unregistering deletes the
 * file, and status is read back from whatever text the file holds.
 */
#include "platform/XdgAutostartEntry.h"

#include "platform/DesktopEntry.h"
#include "support/TestEnvironment.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

namespace {

// Reads an Exec= value back the way a launcher does: string escapes first, then the quoting rules,
// then %% as a literal percent sign.
QStringList parseExec(const QString& value)
{
    QString text;
    for (qsizetype i = 0; i < value.size(); ++i) {
        // A backslash that ends the value has nothing to escape, so it is kept as written.
        if (value[i] != QLatin1Char('\\') || i + 1 == value.size()) {
            text += value[i];
            continue;
        }
        const QChar next = value[++i];
        switch (next.unicode()) {
        case 's':
            text += QLatin1Char(' ');
            break;
        case 'n':
            text += QLatin1Char('\n');
            break;
        case 't':
            text += QLatin1Char('\t');
            break;
        case 'r':
            text += QLatin1Char('\r');
            break;
        // Any other escaped character stands for itself. For example, the file's \\" first becomes
        // \", which the quoting pass below then reads as a plain ".
        default:
            text += next;
        }
    }
    QStringList arguments;
    QString current;
    bool inQuotes = false;
    bool hasArgument = false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (inQuotes) {
            // Inside quotes, a backslash is an escape only before " ` $ or \; before anything else
            // it is kept as written.
            if (c == QLatin1Char('\\') && i + 1 < text.size() && QStringView(u"\"`$\\").contains(text[i + 1]))
                current += text[++i];
            else if (c == QLatin1Char('"'))
                inQuotes = false;
            else
                current += c;
        } else if (c == QLatin1Char(' ')) {
            // hasArgument records that an argument has begun, so a pair of empty quotes gives an
            // empty argument while a run of spaces gives none.
            if (hasArgument)
                arguments << current;
            current.clear();
            hasArgument = false;
        } else if (c == QLatin1Char('"')) {
            inQuotes = true;
            hasArgument = true;
        } else {
            current += c;
            hasArgument = true;
        }
    }
    if (hasArgument)
        arguments << current;
    for (QString& argument : arguments)
        argument.replace(QStringLiteral("%%"), QStringLiteral("%"));
    return arguments;
}

// Returns the bytes after "Exec=" on the first such line in any group, or an empty string if the
// file cannot be opened or has no Exec line.
QString readExec(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    for (const QByteArray& line : file.readAll().split('\n')) {
        if (line.startsWith("Exec="))
            return QString::fromUtf8(line.mid(5));
    }
    return {};
}

struct ExecCase {
    const char* program;
    const char* exec; // as written in the file
};

TEST(XdgAutostartEntryTest, ExecQuoting)
{
    // Quotes are added for spaces, a single quote, '=' and ';', and a newline, while non-ASCII
    // letters stay bare. % is doubled whether or not the value is quoted: "/opt/100%" stays bare
    // with %%, but "50% off" is quoted because of its space.
    const ExecCase cases[] = {
        { "/opt/Sorvane/sorvane", "/opt/Sorvane/sorvane" },
        { "/opt/My Apps/sorvane", R"("/opt/My Apps/sorvane")" },
        { "/opt/a\"b/sorvane", R"("/opt/a\\"b/sorvane")" },
        { "/opt/$HOME/sorvane", R"("/opt/\\$HOME/sorvane")" },
        { "/opt/back\\slash/sorvane", R"("/opt/back\\\\slash/sorvane")" },
        { "/opt/tick`/sorvane", R"("/opt/tick\\`/sorvane")" },
        { "/opt/it's/sorvane", R"("/opt/it's/sorvane")" },
        { "/opt/100%/sorvane", "/opt/100%%/sorvane" },
        { "/opt/50% off/sorvane", R"("/opt/50%% off/sorvane")" },
        { "/home/u/a=b;c/sorvane", R"("/home/u/a=b;c/sorvane")" },
        { "/opt/new\nline/sorvane", R"("/opt/new\nline/sorvane")" },
        { "/opt/Sörvane/sorvane", "/opt/Sörvane/sorvane" },
    };
    for (const ExecCase& testCase : cases) {
        const QString program = QString::fromUtf8(testCase.program);
        SCOPED_TRACE(testCase.program);
        const QString exec = XdgAutostartEntry::execValue({ program });
        EXPECT_EQ(exec, QString::fromUtf8(testCase.exec));
        EXPECT_EQ(parseExec(exec), QStringList { program });
    }
    // An empty argument and one holding a quote, a dollar sign and a backslash must also survive
    // the round trip.
    const QStringList several = { QStringLiteral("/opt/a b/sorvane"), QString(), QStringLiteral("--x=\"$1\\\"") };
    EXPECT_EQ(parseExec(XdgAutostartEntry::execValue(several)), several);
}

TEST(XdgAutostartEntryTest, RegisterWritesTheEntryAndUnregisterRemovesIt)
{
    TempXdgDirs dirs;
    const QString program = QStringLiteral("/home/me/My \"Apps\"/$bin\\x/sorvane");
    XdgAutostartEntry entry(program);
    const QString path = XdgAutostartEntry::standardPath();
    // The entry sits under the temporary config home that TempXdgDirs provides.
    EXPECT_EQ(path, dirs.configHome() + QStringLiteral("/autostart/com.sorvane.app.desktop"));
    EXPECT_EQ(entry.status(), LoginItemStatus::notRegistered);
    // Unregistering when no file exists still reports success.
    EXPECT_TRUE(entry.unregisterItem()) << "nothing to remove is no error";

    ASSERT_TRUE(entry.registerItem());
    EXPECT_EQ(entry.status(), LoginItemStatus::enabled);
    EXPECT_EQ(parseExec(readExec(path)), QStringList { program });
    // The program's own desktop-entry reader finds the same program.
    const std::optional<DesktopEntry> parsed
        = DesktopEntry::parse(QStringLiteral("com.sorvane.app"), entry.entryText());
    ASSERT_TRUE(parsed);
    EXPECT_EQ(parsed->execProgram(), program);
    EXPECT_FALSE(parsed->hidden);
    // The folder is listed with hidden files included, so a leftover temporary file from the write
    // would show up here.
    EXPECT_EQ(QDir(QFileInfo(path).absolutePath()).entryList(QDir::Files | QDir::Hidden),
        QStringList { QStringLiteral("com.sorvane.app.desktop") })
        << "no temporary file left behind";

    // A second registration replaces the file whole.
    ASSERT_TRUE(entry.registerItem());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // The file holds exactly entryText, with nothing left over from the first write.
    EXPECT_EQ(file.readAll(), entry.entryText());
    file.close();

    ASSERT_TRUE(entry.unregisterItem());
    EXPECT_FALSE(QFile::exists(path));
    EXPECT_EQ(entry.status(), LoginItemStatus::notRegistered);
}

TEST(XdgAutostartEntryTest, StatusIsReadFromTheFile)
{
    struct StatusCase {
        const char* name;
        const char* text;
        LoginItemStatus expected;
    };
    // Only Hidden=true in the [Desktop Entry] group, or X-GNOME-Autostart-enabled=false, turns the
    // entry off; Hidden=false, or Hidden=true in another group, leaves it enabled.
    const StatusCase cases[] = {
        { "plain entry", "[Desktop Entry]\nType=Application\nExec=sorvane\n", LoginItemStatus::enabled },
        { "hidden", "[Desktop Entry]\nExec=sorvane\nHidden=true\n", LoginItemStatus::notRegistered },
        { "hidden false", "[Desktop Entry]\nExec=sorvane\nHidden=false\n", LoginItemStatus::enabled },
        { "switched off by the desktop", "[Desktop Entry]\nExec=sorvane\nX-GNOME-Autostart-enabled=false\n",
            LoginItemStatus::notRegistered },
        { "hidden in another group only", "[Desktop Entry]\nExec=sorvane\n[Desktop Action x]\nHidden=true\n",
            LoginItemStatus::enabled },
    };
    TempXdgDirs dirs;
    const QString path = XdgAutostartEntry::standardPath();
    // The folder is made by hand, because nothing has been registered yet to create it.
    ASSERT_TRUE(QDir().mkpath(QFileInfo(path).absolutePath()));
    XdgAutostartEntry entry(QStringLiteral("/usr/bin/sorvane"));
    for (const StatusCase& testCase : cases) {
        SCOPED_TRACE(testCase.name);
        QFile file(path);
        // Truncate makes each case replace the previous file's text completely.
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(testCase.text);
        file.close();
        EXPECT_EQ(entry.status(), testCase.expected);
    }
    // Enabling over a hidden entry replaces it with a live one.
    ASSERT_TRUE(entry.registerItem());
    EXPECT_EQ(entry.status(), LoginItemStatus::enabled);
}

}
