#pragma once

#include <QHash>
#include <QString>
#include <QStringList>
#include <optional>

// Maps the names Linux gives an application (desktop-file IDs, window classes) to the canonical
// identifier the program's tables use ("code" -> "com.microsoft.VSCode"). The table is data:
// :/platform/app-aliases.json, an object from each canonical identifier to the list of its aliases.
// Aliases match regardless of case, since window classes capitalise what desktop IDs do not.
class AppAliases {
public:
    enum class LoadError {
        notAnObject, // not a JSON object of string lists
        conflictingAlias, // one alias names two identifiers
    };

    // The table shipped in the program.
    static const AppAliases& builtIn();
    static std::optional<AppAliases> fromJson(const QByteArray& json, LoadError* error = nullptr);

    // The canonical identifier for an alias. Chrome's installed web apps ("chrome-<app>-<profile>"
    // desktop IDs, "crx_<app>" window classes) map to "com.google.Chrome.app.<app>" unless the table
    // names them. None when nothing matches.
    std::optional<QString> canonical(const QString& alias) const;
    // The aliases listed for a canonical identifier, in table order.
    QStringList aliasesOf(const QString& canonicalIdentifier) const;

    qsizetype size() const { return m_canonicalByAlias.size(); }

private:
    QHash<QString, QString> m_canonicalByAlias; // lower-cased alias -> identifier
    QHash<QString, QStringList> m_aliasesByCanonical;
};
