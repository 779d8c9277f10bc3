#pragma once

#include "model/Date.h"

#include <QString>
#include <memory>
#include <optional>

class QSettings;

// Typed user defaults over an INI file. Key names are the design's own. A missing key, or a value
// that does not parse as the requested type, reads as absent. Dates are stored as ISO 8601 UTC.
class UserDefaults {
public:
    explicit UserDefaults(const QString& iniPath);
    ~UserDefaults();
    UserDefaults(const UserDefaults&) = delete;
    UserDefaults& operator=(const UserDefaults&) = delete;

    // The program's defaults at $XDG_CONFIG_HOME/com.sorvane.app/defaults.ini. The path is
    // resolved again on each call, so a test that moves XDG_CONFIG_HOME gets a fresh file.
    static UserDefaults& standard();
    static QString standardPath();

    std::optional<bool> boolValue(const QString& key) const;
    std::optional<qint64> integerValue(const QString& key) const;
    std::optional<double> doubleValue(const QString& key) const;
    std::optional<QString> stringValue(const QString& key) const;
    std::optional<Date> dateValue(const QString& key) const;

    void setBool(const QString& key, bool value);
    void setInteger(const QString& key, qint64 value);
    void setDouble(const QString& key, double value);
    void setString(const QString& key, const QString& value);
    void setDate(const QString& key, Date value);

    bool contains(const QString& key) const;
    void remove(const QString& key);
    QString path() const;

private:
    std::optional<QString> raw(const QString& key) const;
    void write(const QString& key, const QString& value);

    std::unique_ptr<QSettings> m_settings;
};
