/*
 * Implements the eased selection value: an AnimatedValue holds the 0 to 1 curve, and an
 * AnimationDriver supplies the clock that every read uses.
 */
#include "settings/SelectionLook.h"

#include "design/Environment.h"

#include <QWidget>

SelectionLook::SelectionLook(QWidget* widget)
    : m_widget(widget)
    , m_driver(new AnimationDriver(widget, [this](double time) { return m_value.isAnimating(time); }))
{
}

bool SelectionLook::setSelected(bool selected)
{
    if (m_selected == selected)
        return false;
    m_selected = selected;
    // A hidden widget or Reduce Motion takes Animation::none, so the value jumps straight to 0 or
    // 1.
    const bool animated = m_widget->isVisible() && !Environment::reduceMotion(m_widget);
    m_value.animateTo(selected ? 1.0 : 0.0, now(), animated ? Animation::easeOut(duration) : Animation::none());
    // kick runs after every real change, animated or not.
    m_driver->kick();
    return true;
}

double SelectionLook::value() const
{
    return m_value.value(now());
}

bool SelectionLook::isChanging() const
{
    return m_value.isAnimating(now());
}

double SelectionLook::now() const
{
    return m_driver->now();
}
