/*
 * Builds, writes, reads back and removes the application's autostart desktop entry. entryText
 * assembles the file, taking its Exec= value from execValue, which quotes each argument with
 * quotedArgument, joins them with spaces and then applies escapedValue to the whole line.
 * registerItem writes that text, unregisterItem deletes the file and status scans it for the keys
 * that switch it off. All of them recompute standardPath, so they act on one file only while the
 * environment stays the same.
 */
#include "platform/XdgAutostartEntry.h"

#include "model/XdgPaths.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace {

// Characters that make an argument need quotes, and those that must be escaped inside them.
constexpr QStringView reservedCharacters = u" \t\n\"'\\><~|&;$*?#()`";
constexpr QStringView escapedInQuotes = u"\"`$\\";

// Every character in escapedInQuotes is also in reservedCharacters, so any argument that needs
// escaping is always quoted. For example, `a b` becomes `"a b"`, `say "hi"` becomes `"say \"hi\""`
// and an empty argument becomes `""`.
QString quotedArgument(const QString& argument)
{
    QString text;
    const bool needsQuotes = argument.isEmpty() || std::any_of(argument.begin(), argument.end(), [](QChar character) {
        return reservedCharacters.contains(character);
    });
    if (!needsQuotes) {
        text = argument;
    } else {
        text += QLatin1Char('"');
        for (QChar character : argument) {
            if (escapedInQuotes.contains(character))
                text += QLatin1Char('\\');
            text += character;
        }
        text += QLatin1Char('"');
    }
    // A lone % would start a field code.
    text.replace(QLatin1Char('%'), QStringLiteral("%%"));
    return text;
}

// The general escapes of a desktop-entry string value, applied after the Exec quoting.
QString escapedValue(const QString& value)
{
    QString text;
    // Runs after quoting, so the backslashes that quoting added are doubled here, and a reader
    // undoes them first: the argument `a"b` is quoted to `"a\"b"` and stored as `"a\\"b"`.
    for (QChar character : value) {
        switch (character.unicode()) {
        case '\\':
            text += QStringLiteral("\\\\");
            break;
        case '\n':
            text += QStringLiteral("\\n");
            break;
        case '\t':
            text += QStringLiteral("\\t");
            break;
        case '\r':
            text += QStringLiteral("\\r");
            break;
        default:
            text += character;
        }
    }
    return text;
}

}

XdgAutostartEntry::XdgAutostartEntry(QString program)
    : m_program(std::move(program))
{
}

QString XdgAutostartEntry::standardPath()
{
    return XdgPaths::configHome() + QStringLiteral("/autostart/") + QLatin1String(XdgPaths::appFolderName)
        + QStringLiteral(".desktop");
}

QString XdgAutostartEntry::execValue(const QStringList& commandLine)
{
    QStringList arguments;
    for (const QString& argument : commandLine)
        arguments << quotedArgument(argument);
    // The order matters: escaping each argument before quoting it would let quotedArgument escape
    // the added backslashes a second time.
    return escapedValue(arguments.join(QLatin1Char(' ')));
}

QByteArray XdgAutostartEntry::entryText() const
{
    QString text;
    text += QStringLiteral("[Desktop Entry]\n");
    text += QStringLiteral("Type=Application\n");
    text += QStringLiteral("Name=Sorvane\n");
    // The entry starts the program with no arguments.
    text += QStringLiteral("Exec=") + execValue({ m_program }) + QLatin1Char('\n');
    text += QStringLiteral("Icon=") + QLatin1String(XdgPaths::appFolderName) + QLatin1Char('\n');
    text += QStringLiteral("Terminal=false\n");
    text += QStringLiteral("X-GNOME-Autostart-enabled=true\n");
    return text.toUtf8();
}

// A missing or unreadable file reports notRegistered. A readable file with no masking key reports
// enabled, even if it lacks a [Desktop Entry] group. The first masking key found ends the scan.
LoginItemStatus XdgAutostartEntry::status() const
{
    QFile file(standardPath());
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return LoginItemStatus::notRegistered;
    bool inMainGroup = false;
    while (!file.atEnd()) {
        const QString line = QString::fromUtf8(file.readLine()).trimmed();
        if (line.startsWith(QLatin1Char('['))) {
            // Each group header switches the state, so keys under any later group are ignored.
            inMainGroup = line == QLatin1String("[Desktop Entry]");
            continue;
        }
        if (!inMainGroup)
            continue;
        // Blank lines and other lines without '=' are skipped.
        const qsizetype equals = line.indexOf(QLatin1Char('='));
        if (equals < 0)
            continue;
        const QString key = line.left(equals).trimmed();
        const QString value = line.mid(equals + 1).trimmed();
        // Hidden=true is how a user masks an entry; desktops also honour their own switch.
        if (key == QLatin1String("Hidden") && value == QLatin1String("true"))
            return LoginItemStatus::notRegistered;
        if (key == QLatin1String("X-GNOME-Autostart-enabled") && value == QLatin1String("false"))
            return LoginItemStatus::notRegistered;
    }
    return LoginItemStatus::enabled;
}

Status<QString> XdgAutostartEntry::registerItem()
{
    const QString path = standardPath();
    const QString folder = QFileInfo(path).absolutePath();
    // mkpath also succeeds when the folder already exists.
    if (!QDir().mkpath(folder))
        return QStringLiteral("cannot create %1").arg(folder);
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return QStringLiteral("cannot write %1: %2").arg(path, file.errorString());
    // Until commit succeeds, the file on disk keeps its previous content.
    file.write(entryText());
    if (!file.commit())
        return QStringLiteral("cannot write %1: %2").arg(path, file.errorString());
    return Success {};
}

Status<QString> XdgAutostartEntry::unregisterItem()
{
    const QString path = standardPath();
    QFile file(path);
    // A missing file counts as success, so unregistering twice succeeds both times.
    if (!file.exists())
        return Success {};
    if (!file.remove())
        return QStringLiteral("cannot remove %1: %2").arg(path, file.errorString());
    return Success {};
}
