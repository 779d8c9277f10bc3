#pragma once

#include <QHash>
#include <QLocale>
#include <QString>
#include <QStringList>
#include <optional>

// One application's desktop entry: the keys of its [Desktop Entry] group that the program reads.
// Entries come from files other programs install, so parsing never fails hard: malformed lines are
// skipped and a file without an application entry yields none.
struct DesktopEntry {
    // The desktop-file ID without the ".desktop" suffix ("org.gnome.Nautilus"); may hold characters an
    // application identifier does not accept, so it is checked before it leaves the index.
    QString id;
    QString name;
    // Localized names by locale tag as written in the file ("de", "pt_BR", "sr@latin").
    QHash<QString, QString> localizedNames;
    QString exec;
    QString startupWMClass;
    QString icon;
    QStringList categories;
    bool noDisplay { false };
    bool hidden { false };

    // Parses the text of a desktop file. None when it has no [Desktop Entry] group, is not of type
    // Application (a hidden entry of any type is kept, since it masks entries of lower precedence) or
    // has no Name.
    static std::optional<DesktopEntry> parse(const QString& id, const QByteArray& contents);

    // The Name for the locale, tried as lang_COUNTRY, then lang, then the untranslated Name.
    QString localizedName(const QLocale& locale) const;

    // The program Exec= starts: the first word after unquoting, skipping an "env" prefix and its
    // VAR=value assignments. Empty when there is none.
    QString execProgram() const;

    // Splits an Exec= value into words by the desktop-entry quoting rules.
    static QStringList splitExec(const QString& exec);
};
