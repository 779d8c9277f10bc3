/*
 * Redirects the three XDG base folders to subfolders of one temporary folder, and pins TZ, each
 * for the life of an object. Constructors save the old values before changing anything, and
 * destructors write them back.
 */
#include "support/TestEnvironment.h"

#include <QDir>
#include <ctime>
#include <gtest/gtest.h>

TempXdgDirs::TempXdgDirs()
    : m_root(std::make_unique<QTemporaryDir>())
    , m_previousData(qgetenv("XDG_DATA_HOME"))
    , m_previousConfig(qgetenv("XDG_CONFIG_HOME"))
    , m_previousState(qgetenv("XDG_STATE_HOME"))
{
    EXPECT_TRUE(m_root->isValid());
    // The subfolders exist before the variables point at them, so code reading those paths finds
    // real folders.
    QDir(root()).mkpath(QStringLiteral("data"));
    QDir(root()).mkpath(QStringLiteral("config"));
    QDir(root()).mkpath(QStringLiteral("state"));
    qputenv("XDG_DATA_HOME", dataHome().toUtf8());
    qputenv("XDG_CONFIG_HOME", configHome().toUtf8());
    qputenv("XDG_STATE_HOME", stateHome().toUtf8());
}

TempXdgDirs::~TempXdgDirs()
{
    qputenv("XDG_DATA_HOME", m_previousData);
    qputenv("XDG_CONFIG_HOME", m_previousConfig);
    qputenv("XDG_STATE_HOME", m_previousState);
}

QString TempXdgDirs::dataHome() const
{
    return root() + QStringLiteral("/data");
}
QString TempXdgDirs::configHome() const
{
    return root() + QStringLiteral("/config");
}
QString TempXdgDirs::stateHome() const
{
    return root() + QStringLiteral("/state");
}

ScopedTimeZone::ScopedTimeZone(const char* tz)
    : m_previous(qgetenv("TZ"))
    , m_hadPrevious(qEnvironmentVariableIsSet("TZ"))
{
    qputenv("TZ", tz);
    // tzset() makes the C library reread TZ now, so local-time conversions after this use the new
    // zone.
    tzset();
}

ScopedTimeZone::~ScopedTimeZone()
{
    if (m_hadPrevious)
        qputenv("TZ", m_previous);
    else
        qunsetenv("TZ");
    // Reread again so the restored zone takes effect before the next conversion.
    tzset();
}
