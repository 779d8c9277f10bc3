#include "design/Formatters.h"

#include "model/DurationText.h"
#include "model/L10n.h"

#include <QDate>
#include <QHash>
#include <QLocale>
#include <algorithm>
#include <array>
#include <optional>
#include <unicode/udatpg.h>

// The views and the core's own wording (the status tooltip) must read the same, so both use one
// implementation.
QString formatMinutes(double seconds)
{
    return DurationText::compactMinutes(seconds);
}

QString formatDuration(double seconds)
{
    return DurationText::countdown(seconds);
}

namespace {

// Turns a date pattern of the locale data (CLDR letters) into a QLocale format: the weekday, month and
// day fields become Qt's, every other text is quoted so that Qt copies it as it stands.
QString qtDateFormat(const QString& pattern)
{
    QString format;
    QString literal;
    const auto flushLiteral = [&] {
        if (literal.isEmpty())
            return;
        format += QLatin1Char('\'') + QString(literal).replace(QLatin1Char('\''), QStringLiteral("''"))
            + QLatin1Char('\'');
        literal.clear();
    };
    for (qsizetype i = 0; i < pattern.size();) {
        const QChar c = pattern[i];
        if (c == QLatin1Char('\'')) {
            // A quoted run, or '' for one apostrophe.
            if (i + 1 < pattern.size() && pattern[i + 1] == QLatin1Char('\'')) {
                literal += QLatin1Char('\'');
                i += 2;
                continue;
            }
            qsizetype end = i + 1;
            while (end < pattern.size()) {
                if (pattern[end] == QLatin1Char('\'')) {
                    if (end + 1 < pattern.size() && pattern[end + 1] == QLatin1Char('\'')) {
                        literal += QLatin1Char('\'');
                        end += 2;
                        continue;
                    }
                    break;
                }
                literal += pattern[end];
                ++end;
            }
            i = end + 1;
            continue;
        }
        if (!(c >= QLatin1Char('a') && c <= QLatin1Char('z')) && !(c >= QLatin1Char('A') && c <= QLatin1Char('Z'))) {
            literal += c;
            ++i;
            continue;
        }
        qsizetype count = 1;
        while (i + count < pattern.size() && pattern[i + count] == c)
            ++count;
        i += count;
        QString field;
        switch (c.unicode()) {
        case 'E':
        case 'c':
        case 'e':
            field = count >= 4 ? QStringLiteral("dddd") : QStringLiteral("ddd");
            break;
        case 'M':
        case 'L':
            field = QString(int(std::min<qsizetype>(count, 4)), QLatin1Char('M'));
            break;
        case 'd':
            field = count >= 2 ? QStringLiteral("dd") : QStringLiteral("d");
            break;
        default:
            // A field this kind of date does not ask for (the generator adds none).
            break;
        }
        if (!field.isEmpty()) {
            flushLiteral();
            format += field;
        }
    }
    flushLiteral();
    return format;
}

std::optional<QString> bestPattern(const QLocale& locale, const char16_t* skeleton)
{
    // Qt's C locale writes English names.
    const QByteArray name = locale.language() == QLocale::C ? QByteArrayLiteral("en_US") : locale.name().toLatin1();
    UErrorCode status = U_ZERO_ERROR;
    UDateTimePatternGenerator* generator = udatpg_open(name.constData(), &status);
    if (U_FAILURE(status) || !generator)
        return std::nullopt;
    std::array<UChar, 128> buffer {};
    const int32_t length = udatpg_getBestPattern(
        generator, reinterpret_cast<const UChar*>(skeleton), -1, buffer.data(), int32_t(buffer.size()), &status);
    udatpg_close(generator);
    if (U_FAILURE(status) || length <= 0 || length >= int32_t(buffer.size()))
        return std::nullopt;
    return QString::fromUtf16(reinterpret_cast<const char16_t*>(buffer.data()), length);
}

}

QString weekdayMonthDayFormat(const QLocale& locale)
{
    // Asking the locale data costs a few milliseconds; the answer depends on the locale alone.
    static QHash<QString, QString> formats;
    const QString key = locale.name();
    if (const auto found = formats.constFind(key); found != formats.constEnd())
        return *found;
    const std::optional<QString> pattern = bestPattern(locale, u"MMMEd");
    const QString format = pattern ? qtDateFormat(*pattern) : QStringLiteral("ddd, MMM d");
    formats.insert(key, format);
    return format;
}

QString formatWeekdayMonthDay(const QDate& date)
{
    const QLocale locale = L10n::locale();
    return locale.toString(date, weekdayMonthDayFormat(locale));
}
