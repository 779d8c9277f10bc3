/*
 * Loads the alias table from JSON into two hashes: lower-cased alias to identifier for lookup, and
 * identifier to its aliases as written. builtIn() parses the embedded resource once and stops the
 * program if it is absent or malformed; canonical() tries the table before the Chrome patterns.
 */
#include "platform/AppAliases.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>

namespace {

const QString chromeWebAppPrefix = QStringLiteral("com.google.Chrome.app.");

// Chrome's extension and web-app IDs are 32 letters from a to p.
std::optional<QString> chromeWebApp(const QString& alias)
{
    // An optional prefix ending in a dot or dash, then chrome-, the 32-letter ID and a profile:
    // "x.chrome-<32 letters>-Default" captures the 32 letters. Both patterns are case-sensitive.
    static const QRegularExpression desktopId(QStringLiteral("^(?:.*[.-])?chrome-([a-p]{32})-[A-Za-z0-9_]+$"));
    static const QRegularExpression windowClass(QStringLiteral("^crx_([a-p]{32})$"));
    for (const QRegularExpression* pattern : { &desktopId, &windowClass }) {
        QRegularExpressionMatch match = pattern->match(alias);
        if (match.hasMatch())
            return chromeWebAppPrefix + match.captured(1);
    }
    return std::nullopt;
}

}

const AppAliases& AppAliases::builtIn()
{
    static const AppAliases table = [] {
        QFile file(QStringLiteral(":/platform/app-aliases.json"));
        if (!file.open(QIODevice::ReadOnly))
            qFatal("The app alias table is missing from the program's resources");
        std::optional<AppAliases> aliases = fromJson(file.readAll());
        if (!aliases)
            qFatal("The app alias table in the program's resources is malformed");
        return std::move(*aliases);
    }();
    return table;
}

std::optional<AppAliases> AppAliases::fromJson(const QByteArray& json, LoadError* error)
{
    auto fail = [error](LoadError reason) -> std::optional<AppAliases> {
        if (error)
            *error = reason;
        return std::nullopt;
    };
    const QJsonDocument document = QJsonDocument::fromJson(json);
    if (!document.isObject())
        return fail(LoadError::notAnObject);
    AppAliases aliases;
    const QJsonObject object = document.object();
    for (auto it = object.begin(); it != object.end(); ++it) {
        // Every shape error, whether a non-array value or a non-string element, reports
        // notAnObject, and the first failure ends the parse.
        if (!it.value().isArray())
            return fail(LoadError::notAnObject);
        const QString canonical = it.key();
        QStringList list;
        for (const QJsonValue& value : it.value().toArray()) {
            if (!value.isString())
                return fail(LoadError::notAnObject);
            const QString alias = value.toString();
            const QString key = alias.toLower();
            // Keys are lower-cased, so aliases differing only in case collide: under two
            // identifiers that is conflictingAlias, under the same one it is accepted and appears
            // twice in aliasesOf.
            auto existing = aliases.m_canonicalByAlias.constFind(key);
            if (existing != aliases.m_canonicalByAlias.constEnd() && *existing != canonical)
                return fail(LoadError::conflictingAlias);
            aliases.m_canonicalByAlias.insert(key, canonical);
            list << alias;
        }
        aliases.m_aliasesByCanonical.insert(canonical, list);
    }
    return aliases;
}

std::optional<QString> AppAliases::canonical(const QString& alias) const
{
    auto it = m_canonicalByAlias.constFind(alias.toLower());
    if (it != m_canonicalByAlias.constEnd())
        return *it;
    // The table wins over the Chrome patterns, which see the alias in its original case.
    return chromeWebApp(alias);
}

QStringList AppAliases::aliasesOf(const QString& canonicalIdentifier) const
{
    // An identifier not in the table gives an empty list.
    return m_aliasesByCanonical.value(canonicalIdentifier);
}
