/*
 * Stores typed settings as text in an INI file through QSettings. Each setter turns its value into
 * text and hands it to write, which creates the folder and syncs at once. Each typed getter reads
 * text through raw, which syncs first, then parses it and gives nothing when parsing fails.
 * standard() keeps one shared instance and rebuilds it when the resolved path changes.
 */
#include "model/UserDefaults.h"

#include "model/XdgPaths.h"

#include <QDir>
#include <QFileInfo>
#include <QSettings>
#include <cmath>

UserDefaults::UserDefaults(const QString& iniPath)
    : m_settings(std::make_unique<QSettings>(iniPath, QSettings::IniFormat))
{
}

UserDefaults::~UserDefaults() = default;

QString UserDefaults::standardPath()
{
    return XdgPaths::configHome() + QLatin1Char('/') + QLatin1String(XdgPaths::appFolderName)
        + QStringLiteral("/defaults.ini");
}

UserDefaults& UserDefaults::standard()
{
    static std::unique_ptr<UserDefaults> instance;
    const QString path = standardPath();
    // A changed path replaces the instance, so later calls read and write the new file.
    if (!instance || instance->path() != path)
        instance = std::make_unique<UserDefaults>(path);
    return *instance;
}

QString UserDefaults::path() const
{
    return m_settings->fileName();
}

std::optional<QString> UserDefaults::raw(const QString& key) const
{
    // Sync first so that changes written to the file by another QSettings or another process are
    // seen.
    m_settings->sync();
    const QVariant value = m_settings->value(key);
    // A value stored as any non-string type reads as absent, like a missing key.
    if (!value.isValid() || value.typeId() != QMetaType::QString)
        return std::nullopt;
    return value.toString();
}

void UserDefaults::write(const QString& key, const QString& value)
{
    // The folder is made first, so the first write into a fresh config home has a directory to
    // land in.
    QDir().mkpath(QFileInfo(path()).absolutePath());
    m_settings->setValue(key, value);
    m_settings->sync();
}

std::optional<bool> UserDefaults::boolValue(const QString& key) const
{
    const auto value = raw(key);
    // Only the exact lowercase "true" and "false" parse; "True" or "1" reads as absent.
    if (value == QLatin1String("true"))
        return true;
    if (value == QLatin1String("false"))
        return false;
    return std::nullopt;
}

std::optional<qint64> UserDefaults::integerValue(const QString& key) const
{
    const auto value = raw(key);
    if (!value)
        return std::nullopt;
    bool ok = false;
    // toLongLong fails on text that overflows qint64 or has trailing characters, so "12abc" reads
    // as absent.
    const qint64 parsed = value->toLongLong(&ok);
    return ok ? std::optional<qint64>(parsed) : std::nullopt;
}

std::optional<double> UserDefaults::doubleValue(const QString& key) const
{
    const auto value = raw(key);
    if (!value)
        return std::nullopt;
    bool ok = false;
    const double parsed = value->toDouble(&ok);
    // Infinity and NaN parse but are refused, so "inf" reads as absent.
    if (!ok || !std::isfinite(parsed))
        return std::nullopt;
    return parsed;
}

std::optional<QString> UserDefaults::stringValue(const QString& key) const
{
    return raw(key);
}

std::optional<Date> UserDefaults::dateValue(const QString& key) const
{
    const auto value = raw(key);
    if (!value)
        return std::nullopt;
    return Date::fromIso8601(*value);
}

void UserDefaults::setBool(const QString& key, bool value)
{
    write(key, value ? QStringLiteral("true") : QStringLiteral("false"));
}

void UserDefaults::setInteger(const QString& key, qint64 value)
{
    write(key, QString::number(value));
}

void UserDefaults::setDouble(const QString& key, double value)
{
    // Seventeen significant digits let any finite double read back exactly.
    write(key, QString::number(value, 'g', 17));
}

void UserDefaults::setString(const QString& key, const QString& value)
{
    write(key, value);
}

void UserDefaults::setDate(const QString& key, Date value)
{
    write(key, value.iso8601Utc());
}

bool UserDefaults::contains(const QString& key) const
{
    m_settings->sync();
    return m_settings->contains(key);
}

void UserDefaults::remove(const QString& key)
{
    m_settings->remove(key);
    m_settings->sync();
}
