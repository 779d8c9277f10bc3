#pragma once

#include <QByteArray>
#include <QObject>
#include <optional>

// The desktop's Reduce Motion preference. SORVANE_REDUCE_MOTION in the environment wins when set
// ("1"/"true"/"yes"/"on" or "0"/"false"/"no"/"off"); otherwise the value the platform layer reports
// from the desktop setting (org.gnome.desktop.interface enable-animations through the settings
// portal), off until it reports.
class MotionPreference final : public QObject {
    Q_OBJECT
public:
    explicit MotionPreference(std::optional<bool> environmentOverride, QObject* parent = nullptr);

    // Built on first use from the process environment.
    static MotionPreference& shared();

    bool reduceMotion() const;
    std::optional<bool> environmentOverride() const { return m_environmentOverride; }

    // Called by the platform layer whenever the desktop setting is read or changes.
    void setSystemReduceMotion(bool reduceMotion);

    static std::optional<bool> parseOverride(const QByteArray& value);

signals:
    void reduceMotionChanged(bool reduceMotion);

private:
    std::optional<bool> m_environmentOverride;
    bool m_systemReduceMotion { false };
};
