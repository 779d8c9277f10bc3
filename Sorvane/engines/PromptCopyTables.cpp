/*
 * Loads the English prompt copy once from a bundled JSON resource and serves it by table key,
 * along with localization keys for each variant. defaultCopy() parses the file on first use and
 * keeps the result for the process; tableKeys(), defaults() and localized() all read that cached
 * result. localized() asks L10n for each variant's title and body key, passing the English text
 * alongside. A missing or unreadable file is logged and leaves no tables, so every lookup then
 * comes back empty.
 */
#include "engines/PromptCopyTables.h"

#include "model/L10n.h"
#include "model/Logging.h"

#include <QFile>
#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace {

struct DefaultCopy {
    QStringList keys;
    QHash<QString, std::vector<PromptCopyVariant>> tables;
};

DefaultCopy loadDefaults()
{
    DefaultCopy copy;
    QFile file(QString::fromLatin1(PromptCopyTables::resourcePath));
    if (!file.open(QIODevice::ReadOnly)) {
        qCWarning(lcSession, "Prompt copy data is missing: %s", qUtf8Printable(file.fileName()));
        return copy;
    }
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(file.readAll(), &error);
    if (error.error != QJsonParseError::NoError || !document.isObject()) {
        qCWarning(lcSession, "Prompt copy data is unreadable: %s", qUtf8Printable(error.errorString()));
        return copy;
    }
    const QJsonArray tables = document.object().value(QLatin1String("tables")).toArray();
    for (const QJsonValue& tableValue : tables) {
        const QJsonObject table = tableValue.toObject();
        const QString key = table.value(QLatin1String("key")).toString();
        // Tables without a key are skipped and a repeated key keeps the first table, so keys stay
        // unique and in file order.
        if (key.isEmpty() || copy.tables.contains(key))
            continue;
        std::vector<PromptCopyVariant> variants;
        for (const QJsonValue& variantValue : table.value(QLatin1String("variants")).toArray()) {
            // A missing title or body, or a variant entry that is not an object, yields empty
            // strings rather than being skipped.
            const QJsonObject variant = variantValue.toObject();
            variants.push_back(
                { variant.value(QLatin1String("title")).toString(), variant.value(QLatin1String("body")).toString() });
        }
        copy.keys.append(key);
        copy.tables.insert(key, std::move(variants));
    }
    return copy;
}

const DefaultCopy& defaultCopy()
{
    // A function-local static, initialised once on first call in a thread-safe way per the
    // language rules; the file is never reread.
    static const DefaultCopy copy = loadDefaults();
    return copy;
}

QString variantKey(const QString& tableKey, int variantNumber, QLatin1String part)
{
    // Example: table "deep_work", variant 2, part "title" gives "prompt.deep_work.v2.title".
    return QLatin1String("prompt.") + tableKey + QLatin1String(".v") + QString::number(variantNumber) + QLatin1Char('.')
        + part;
}

}

namespace PromptCopyTables {

const QStringList& tableKeys()
{
    return defaultCopy().keys;
}

const std::vector<PromptCopyVariant>& defaults(const QString& tableKey)
{
    // An unknown key returns a reference to this shared empty vector, so the returned reference
    // stays valid for callers.
    static const std::vector<PromptCopyVariant> none;
    const DefaultCopy& copy = defaultCopy();
    const auto found = copy.tables.constFind(tableKey);
    return found == copy.tables.constEnd() ? none : *found;
}

QString titleKey(const QString& tableKey, int variantNumber)
{
    return variantKey(tableKey, variantNumber, QLatin1String("title"));
}

QString bodyKey(const QString& tableKey, int variantNumber)
{
    return variantKey(tableKey, variantNumber, QLatin1String("body"));
}

std::vector<PromptCopyVariant> localized(const QString& tableKey)
{
    const std::vector<PromptCopyVariant>& english = defaults(tableKey);
    std::vector<PromptCopyVariant> variants;
    variants.reserve(english.size());
    // Variant numbers start at 1 and follow position in the default table, so reordering the JSON
    // renumbers the localization keys.
    int number = 1;
    for (const PromptCopyVariant& variant : english) {
        variants.push_back({ L10n::text(titleKey(tableKey, number), variant.title),
            L10n::text(bodyKey(tableKey, number), variant.body) });
        ++number;
    }
    return variants;
}

const QStringList& knownPlaceholders()
{
    // The placeholders the copy text may contain, in a fixed order built once on first call.
    static const QStringList placeholders { QStringLiteral("{app}"), QStringLiteral("{minutes}"),
        QStringLiteral("{apps}") };
    return placeholders;
}

}
