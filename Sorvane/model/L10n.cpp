/*
 * Looks up translated strings in per-language JSON tables read from Qt resources, loading each
 * language code at most once and caching the result, even as an empty table when the file is
 * missing or unreadable. One mutex-guarded cache holds both the override locale and the tables, so
 * lookups and locale changes can run from any thread. text tries the full locale name, then its
 * language part, then returns the English default.
 */
#include "model/L10n.h"

#include <QFile>
#include <QHash>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMutex>
#include <QMutexLocker>

namespace {

struct TableCache {
    QMutex mutex;
    std::optional<QLocale> overrideLocale;
    // Parsed tables by language code; an absent language maps to an empty table.
    QHash<QString, QHash<QString, QString>> tables;
};

TableCache& cache()
{
    static TableCache instance;
    return instance;
}

QHash<QString, QString> loadTable(const QString& language)
{
    QHash<QString, QString> table;
    QFile file(QStringLiteral(":/i18n/%1.json").arg(language));
    // A missing file, invalid JSON or a non-object top level all yield an empty table, which the
    // caller still caches.
    if (!file.open(QIODevice::ReadOnly))
        return table;
    const QJsonDocument document = QJsonDocument::fromJson(file.readAll());
    if (!document.isObject())
        return table;
    const QJsonObject object = document.object();
    for (auto it = object.begin(); it != object.end(); ++it) {
        // Non-string values are skipped, so nested objects and numbers give no entries.
        if (it.value().isString())
            table.insert(it.key(), it.value().toString());
    }
    return table;
}

}

namespace L10n {

QLocale locale()
{
    TableCache& c = cache();
    QMutexLocker lock(&c.mutex);
    return c.overrideLocale.value_or(QLocale());
}

void setLocale(const QLocale& newLocale)
{
    TableCache& c = cache();
    QMutexLocker lock(&c.mutex);
    c.overrideLocale = newLocale;
}

QString text(const QString& key, const QString& englishDefault)
{
    // locale() takes the mutex itself, so it is read before locking here; QMutex is not recursive.
    const QLocale current = locale();
    // Try "pt_BR" before "pt"; English needs no table.
    const QString full = current.name();
    const QString language = full.section(QLatin1Char('_'), 0, 0);
    TableCache& c = cache();
    QMutexLocker lock(&c.mutex);
    for (const QString& code : { full, language }) {
        // The C locale and empty codes never load a table.
        if (code.isEmpty() || code == QLatin1String("C"))
            continue;
        auto it = c.tables.find(code);
        if (it == c.tables.end())
            it = c.tables.insert(code, loadTable(code));
        const auto found = it->constFind(key);
        if (found != it->constEnd())
            return *found;
    }
    return englishDefault;
}

QString text(const char* key, const char* englishDefault)
{
    return text(QString::fromUtf8(key), QString::fromUtf8(englishDefault));
}

QString literal(const char* englishText)
{
    const QString s = QString::fromUtf8(englishText);
    return text(s, s);
}

}
