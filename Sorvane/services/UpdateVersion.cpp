/*
 * Parses version text into numeric components and an optional list of pre-release identifiers,
 * then orders two versions. parse() rejects anything that does not fit the pattern, and compare()
 * works only on parsed values. The text overload of compare() ranks unparsable text lowest.
 * Identifier comparison lives in the anonymous namespace and is used only for pre-release
 * suffixes.
 */
#include "services/UpdateVersion.h"

#include <QRegularExpression>
#include <algorithm>

namespace {

// An empty identifier counts as numeric, but parse() never produces one.
bool isNumeric(const QString& identifier)
{
    return std::all_of(identifier.begin(), identifier.end(), [](QChar c) { return c >= u'0' && c <= u'9'; });
}

// Reduces any ordering to -1, 0 or 1, so callers can return the result directly.
template<typename T> int threeWay(const T& a, const T& b)
{
    return a < b ? -1 : (b < a ? 1 : 0);
}

// Orders two pre-release identifiers: numeric ones by value, numeric ones before alphanumeric
// ones, and alphanumeric ones by code unit.
int compareIdentifiers(const QString& a, const QString& b)
{
    const bool aNumeric = isNumeric(a);
    const bool bNumeric = isNumeric(b);
    if (aNumeric && bNumeric) {
        // Compare as numbers of any length: strip leading zeros, then the longer one is larger.
        QString x = a;
        QString y = b;
        // Stripping keeps at least one digit, so "000" becomes "0". For example, "007" vs "10"
        // becomes "7" vs "10", and the shorter wins: -1.
        while (x.size() > 1 && x.front() == u'0')
            x.remove(0, 1);
        while (y.size() > 1 && y.front() == u'0')
            y.remove(0, 1);
        if (x.size() != y.size())
            return threeWay(x.size(), y.size());
        // Digit strings of equal length order the same lexically as numerically.
        return threeWay(x.compare(y), 0);
    }
    if (aNumeric != bNumeric)
        return aNumeric ? -1 : 1;
    // Case-sensitive code-unit order. The pattern allows only ASCII letters and digits, so "RC"
    // sorts before "beta".
    return threeWay(QString::compare(a, b, Qt::CaseSensitive), 0);
}

}

std::optional<UpdateVersion> UpdateVersion::parse(const QString& text)
{
    // At most 9 digits per component, so toULongLong cannot overflow. The anchors reject
    // surrounding text.
    static const QRegularExpression pattern(
        QStringLiteral("^([0-9]{1,9}(?:\\.[0-9]{1,9})*)(?:-([0-9A-Za-z]+(?:\\.[0-9A-Za-z]+)*))?$"));
    const QRegularExpressionMatch match = pattern.match(text);
    if (!match.hasMatch())
        return std::nullopt;
    UpdateVersion version;
    for (const QString& component : match.captured(1).split(QLatin1Char('.')))
        version.m_components.push_back(component.toULongLong());
    if (match.hasCaptured(2))
        version.m_preRelease = match.captured(2).split(QLatin1Char('.'));
    return version;
}

// Components are compared first. Only for equal numbers does the suffix decide.
int UpdateVersion::compare(const UpdateVersion& a, const UpdateVersion& b)
{
    const size_t count = std::max(a.m_components.size(), b.m_components.size());
    for (size_t i = 0; i < count; ++i) {
        const quint64 x = i < a.m_components.size() ? a.m_components[i] : 0;
        const quint64 y = i < b.m_components.size() ? b.m_components[i] : 0;
        if (x != y)
            return threeWay(x, y);
    }
    // When either suffix is empty, the one with a suffix is older. For example, "1.2.0-rc.1" vs
    // "1.2.0" gives threeWay(0, 1) = -1. Two empty suffixes give 0.
    if (a.m_preRelease.isEmpty() || b.m_preRelease.isEmpty())
        return threeWay(b.m_preRelease.isEmpty() ? 0 : 1, a.m_preRelease.isEmpty() ? 0 : 1);
    const qsizetype shared = std::min(a.m_preRelease.size(), b.m_preRelease.size());
    for (qsizetype i = 0; i < shared; ++i) {
        if (const int order = compareIdentifiers(a.m_preRelease[i], b.m_preRelease[i]))
            return order;
    }
    // All shared identifiers are equal, so the shorter list ranks lower: "beta" < "beta.2".
    return threeWay(a.m_preRelease.size(), b.m_preRelease.size());
}

int UpdateVersion::compare(const QString& a, const QString& b)
{
    const std::optional<UpdateVersion> x = parse(a);
    const std::optional<UpdateVersion> y = parse(b);
    if (x && y)
        return compare(*x, *y);
    // One invalid side ranks below the valid one. Two invalid texts compare equal.
    return threeWay(x.has_value() ? 1 : 0, y.has_value() ? 1 : 0);
}
