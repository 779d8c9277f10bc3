#pragma once

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>
#include <memory>

// Points XDG_DATA_HOME, XDG_CONFIG_HOME and XDG_STATE_HOME at fresh temporary folders for the life of
// the object and restores the previous values afterwards. Every test that touches files holds one.
class TempXdgDirs {
public:
    TempXdgDirs();
    ~TempXdgDirs();
    TempXdgDirs(const TempXdgDirs&) = delete;
    TempXdgDirs& operator=(const TempXdgDirs&) = delete;

    QString root() const { return m_root->path(); }
    QString dataHome() const;
    QString configHome() const;
    QString stateHome() const;

private:
    std::unique_ptr<QTemporaryDir> m_root;
    QByteArray m_previousData;
    QByteArray m_previousConfig;
    QByteArray m_previousState;
};

// Pins the process time zone (TZ) for the life of the object, e.g. "Europe/Berlin".
class ScopedTimeZone {
public:
    explicit ScopedTimeZone(const char* tz);
    ~ScopedTimeZone();
    ScopedTimeZone(const ScopedTimeZone&) = delete;
    ScopedTimeZone& operator=(const ScopedTimeZone&) = delete;

private:
    QByteArray m_previous;
    bool m_hadPrevious { false };
};
