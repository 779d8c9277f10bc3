/*
 * Turns the text of a desktop file into a DesktopEntry and answers questions about it afterwards.
 * parse walks the file line by line and keeps only the key=value lines of the first [Desktop
 * Entry] group. It unescapes string values, and list values go through splitList, which unescapes
 * each item. localizedName picks from the translations parse collected. execProgram splits Exec=
 * with splitExec and skips an env prefix to reach the started program.
 */
#include "platform/DesktopEntry.h"

namespace {

// The escapes of string values: \s, \n, \t, \r and \\. An unknown escape is kept as written.
QString unescape(QStringView value)
{
    QString out;
    out.reserve(value.size());
    for (qsizetype i = 0; i < value.size(); ++i) {
        QChar c = value[i];
        // A backslash at the very end has nothing to escape and is copied as an ordinary
        // character, so "a\" stays "a\".
        if (c != u'\\' || i + 1 == value.size()) {
            out += c;
            continue;
        }
        // The pre-increment consumes the escaped character, so the loop resumes after it: "a\sb"
        // becomes "a b".
        QChar next = value[++i];
        switch (next.unicode()) {
        case 's':
            out += u' ';
            break;
        case 'n':
            out += u'\n';
            break;
        case 't':
            out += u'\t';
            break;
        case 'r':
            out += u'\r';
            break;
        case '\\':
            out += u'\\';
            break;
        // "\x" stays the two characters backslash and x.
        default:
            out += u'\\';
            out += next;
        }
    }
    return out;
}

// A list value: items separated by ';', where "\;" is a literal semicolon.
QStringList splitList(QStringView value)
{
    QStringList items;
    QString current;
    for (qsizetype i = 0; i < value.size(); ++i) {
        QChar c = value[i];
        // "\;" is resolved here, before unescape, so that semicolon is not taken as a separator.
        // Other escapes stay in current for unescape: "a\;b;c" gives "a;b" and "c".
        if (c == u'\\' && i + 1 < value.size() && value[i + 1] == u';') {
            current += u';';
            ++i;
        } else if (c == u';') {
            items << unescape(current);
            current.clear();
        } else {
            current += c;
        }
    }
    // A last item without a closing ';' still counts, and a value ending in ';' adds no empty
    // item.
    if (!current.isEmpty())
        items << unescape(current);
    // Empty items, as from ";;", are dropped.
    items.removeAll(QString());
    return items;
}

bool isTrue(QStringView value)
{
    // Only the exact lowercase word counts, so "True" or "1" reads as false.
    return value == u"true";
}

}

std::optional<DesktopEntry> DesktopEntry::parse(const QString& id, const QByteArray& contents)
{
    DesktopEntry entry;
    entry.id = id;
    QString type;
    bool inMainGroup = false;
    bool sawMainGroup = false;

    const QString text = QString::fromUtf8(contents);
    for (QStringView line : QStringView(text).split(u'\n')) {
        // Trimming also removes the '\r' of CRLF line ends.
        line = line.trimmed();
        if (line.isEmpty() || line.startsWith(u'#'))
            continue;
        if (line.startsWith(u'[')) {
            // Only the first [Desktop Entry] group counts; actions and other groups are skipped.
            inMainGroup = !sawMainGroup && line == u"[Desktop Entry]";
            // Once set, sawMainGroup stays true, so a second [Desktop Entry] header switches
            // reading off rather than on.
            sawMainGroup = sawMainGroup || inMainGroup;
            continue;
        }
        if (!inMainGroup)
            continue;
        qsizetype equals = line.indexOf(u'=');
        // -1 means the line has no '=', and 0 means its key is empty; both lines are skipped.
        if (equals <= 0)
            continue;
        QStringView key = line.first(equals).trimmed();
        QStringView value = line.sliced(equals + 1).trimmed();

        QStringView locale;
        // "Name[de]" has open 4, so locale is sliced(5, 8 - 4 - 2) = "de" and key becomes "Name".
        // A key starting with '[' gives open 0 and is skipped.
        if (key.endsWith(u']')) {
            qsizetype open = key.indexOf(u'[');
            if (open <= 0)
                continue;
            locale = key.sliced(open + 1, key.size() - open - 2);
            key = key.first(open);
        }
        if (!locale.isEmpty()) {
            // Only localized Names are kept, and other localized keys are dropped. QHash::insert
            // replaces, so a repeated locale keeps its last translation, unlike the unlocalized
            // keys below.
            if (key == u"Name")
                entry.localizedNames.insert(locale.toString(), unescape(value));
            continue;
        }
        // Keys are unique within a group; a repeated key keeps its first value.
        if (key == u"Type" && type.isEmpty())
            type = unescape(value);
        else if (key == u"Name" && entry.name.isEmpty())
            entry.name = unescape(value);
        else if (key == u"Exec" && entry.exec.isEmpty())
            entry.exec = unescape(value);
        else if (key == u"StartupWMClass" && entry.startupWMClass.isEmpty())
            entry.startupWMClass = unescape(value);
        else if (key == u"Icon" && entry.icon.isEmpty())
            entry.icon = unescape(value);
        else if (key == u"Categories" && entry.categories.isEmpty())
            entry.categories = splitList(value);
        else if (key == u"NoDisplay")
            entry.noDisplay = isTrue(value);
        else if (key == u"Hidden")
            entry.hidden = isTrue(value);
    }

    if (!sawMainGroup)
        return std::nullopt;
    // This is checked before Type and Name, so even a nameless or non-application hidden file
    // yields an entry.
    if (entry.hidden)
        return entry;
    // A file without Type= leaves type empty and is rejected.
    if (type != u"Application" || entry.name.isEmpty())
        return std::nullopt;
    return entry;
}

QString DesktopEntry::localizedName(const QLocale& locale) const
{
    if (!localizedNames.isEmpty()) {
        // QLocale::name() is "lang_COUNTRY" ("C" for the C locale).
        const QString full = locale.name();
        if (auto it = localizedNames.constFind(full); it != localizedNames.constEnd() && !it->isEmpty())
            return *it;
        // "pt_BR" falls back to "pt", while "C" has no '_' and is looked up as "C". An empty
        // translation falls through to the next step.
        const QString language = full.section(u'_', 0, 0);
        if (auto it = localizedNames.constFind(language); it != localizedNames.constEnd() && !it->isEmpty())
            return *it;
    }
    return name;
}

// Inside quotes, a backslash takes the next character literally. Outside quotes, characters are
// copied as they are. Quoted text joins adjacent text, so a"b c"d is the single word "ab cd". An
// unclosed quote runs to the end.
QStringList DesktopEntry::splitExec(const QString& exec)
{
    QStringList words;
    QString current;
    bool inWord = false;
    bool quoted = false;
    for (qsizetype i = 0; i < exec.size(); ++i) {
        QChar c = exec[i];
        if (quoted) {
            if (c == u'\\' && i + 1 < exec.size()) {
                current += exec[++i];
            } else if (c == u'"') {
                quoted = false;
            } else {
                current += c;
            }
        } else if (c == u'"') {
            quoted = true;
            // Setting inWord here makes "" produce an empty word.
            inWord = true;
        } else if (c == u' ' || c == u'\t') {
            // Runs of spaces or tabs produce no empty words.
            if (inWord)
                words << current;
            current.clear();
            inWord = false;
        } else {
            current += c;
            inWord = true;
        }
    }
    if (inWord)
        words << current;
    return words;
}

QString DesktopEntry::execProgram() const
{
    const QStringList words = splitExec(exec);
    qsizetype i = 0;
    // Matches "env" or a path such as "/usr/bin/env". "env GDK_BACKEND=x11 firefox %u" yields
    // "firefox".
    if (i < words.size() && (words[i] == u"env" || words[i].endsWith(u"/env"))) {
        ++i;
        while (i < words.size() && (words[i].startsWith(u'-') || words[i].contains(u'=')))
            ++i;
    }
    return i < words.size() ? words[i] : QString();
}
