#pragma once

#include "engines/PromptCopyVariant.h"

#include <QString>
#include <QStringList>
#include <vector>

// The app-aware prompt copy: one table of variants per well-known app, for browsers, per work category
// and a generic one. The English defaults live in one data file shipped as ":/copy/prompt-copy.json";
// every text is localizable under "prompt.<table>.v<N>.title" and ".body", N counted from 1.
namespace PromptCopyTables {

inline constexpr const char* resourcePath = ":/copy/prompt-copy.json";

// Table keys in the order the data file defines them.
const QStringList& tableKeys();

// English defaults of a table in variant order; empty for an unknown key. Parsed once per process.
const std::vector<PromptCopyVariant>& defaults(const QString& tableKey);

QString titleKey(const QString& tableKey, int variantNumber);
QString bodyKey(const QString& tableKey, int variantNumber);

// The table as shown to the user: each title and body through the translation table of the current
// locale, falling back to its English default. Looked up on every call so a locale change takes effect.
std::vector<PromptCopyVariant> localized(const QString& tableKey);

// The placeholders a copy text may carry, with their braces: "{app}", "{minutes}", "{apps}".
const QStringList& knownPlaceholders();

}
