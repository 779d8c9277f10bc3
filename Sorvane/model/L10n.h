#pragma once

#include <QLocale>
#include <QString>

// Localized texts. Every lookup goes to the translation table of the current locale
// (":/i18n/<lang>.json", flat key -> string) and falls back to the English default.
// Callers never cache the result: the locale may change while the program runs.
namespace L10n {

QString text(const char* key, const char* englishDefault);
QString text(const QString& key, const QString& englishDefault);

// A plain localized literal: the literal is its own key.
QString literal(const char* englishText);

// The locale used for lookups and for locale-dependent formatting. Defaults to QLocale().
QLocale locale();
void setLocale(const QLocale& locale);

}
