/*
 * Holds an optional override parsed from SORVANE_REDUCE_MOTION and the flag the desktop reports.
 * reduceMotion prefers the override, and setSystemReduceMotion signals only when the effective
 * value changes.
 */
#include "design/MotionPreference.h"

#include "design/Environment.h"

#include <QApplication>
#include <QWidget>

MotionPreference::MotionPreference(std::optional<bool> environmentOverride, QObject* parent)
    : QObject(parent)
    , m_environmentOverride(environmentOverride)
{
}

MotionPreference& MotionPreference::shared()
{
    static MotionPreference preference(parseOverride(qgetenv("SORVANE_REDUCE_MOTION")));
    return preference;
}

bool MotionPreference::reduceMotion() const
{
    return m_environmentOverride.value_or(m_systemReduceMotion);
}

void MotionPreference::setSystemReduceMotion(bool reduceMotion)
{
    if (m_systemReduceMotion == reduceMotion)
        return;
    const bool before = this->reduceMotion();
    m_systemReduceMotion = reduceMotion;
    // With an override set, desktop changes alter nothing: if the override is true and the desktop
    // goes from off to on, this returns without a signal.
    if (before == this->reduceMotion())
        return;
    emit reduceMotionChanged(this->reduceMotion());
    // Views follow the preference through the environment, so tell every window.
    if (this == &shared() && qobject_cast<QApplication*>(QCoreApplication::instance())) {
        for (QWidget* window : QApplication::topLevelWidgets())
            Environment::notifyChange(window, Environment::Key::reduceMotion);
    }
}

std::optional<bool> MotionPreference::parseOverride(const QByteArray& value)
{
    // Trimmed and lowercased first, so " Yes " parses as true, while a value such as "2" means no
    // override.
    const QByteArray v = value.trimmed().toLower();
    if (v == "1" || v == "true" || v == "yes" || v == "on")
        return true;
    if (v == "0" || v == "false" || v == "no" || v == "off")
        return false;
    return std::nullopt;
}
