/*
 * Keeps a view's pulse flag in step with its visibility and with the ambient-motion and Reduce
 * Motion settings, by filtering the view's own events. Showing, a parent change or a relevant
 * environment change recomputes the flag through synchronise, and hiding clears it. Every change
 * goes through assign, which emits only when the value actually differs.
 */
#include "design/AmbientPulse.h"

#include "design/Environment.h"

#include <QEvent>
#include <QWidget>

AmbientPulseModifier::AmbientPulseModifier(QWidget* view)
    : QObject(view)
    , m_view(view)
{
    // The modifier is a child of the view, so the filter it installs lasts exactly as long as the
    // view.
    view->installEventFilter(this);
    if (view->isVisible())
        synchronise();
}

void AmbientPulseModifier::setActive(bool active)
{
    assign(active, true);
}

bool AmbientPulseModifier::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != m_view)
        return false;
    switch (event->type()) {
    case QEvent::Show:
        synchronise();
        break;
    case QEvent::Hide:
        // Hiding stops the pulse whatever the settings say.
        assign(false, true);
        break;
    case QEvent::ParentChange:
        if (m_view->isVisible())
            synchronise();
        break;
    default:
        if (event->type() == EnvironmentChangeEvent::eventType()) {
            const auto key = static_cast<EnvironmentChangeEvent*>(event)->key();
            const bool relevant
                = key == Environment::Key::ambientAnimationsEnabled || key == Environment::Key::reduceMotion;
            if (relevant && m_view->isVisible())
                synchronise();
        }
        break;
    }
    // Always returns false, so the view still receives every event it is sent.
    return false;
}

void AmbientPulseModifier::synchronise()
{
    // Reduce Motion only matters where ambient motion is on at all.
    const bool wanted = Environment::ambientAnimationsEnabled(m_view) && !Environment::reduceMotion(m_view);
    if (m_isActive == wanted)
        return;
    assign(wanted, wanted);
}

void AmbientPulseModifier::assign(bool active, bool animated)
{
    if (m_isActive == active)
        return;
    m_isActive = active;
    emit activeChanged(active, animated);
}

AmbientPulseModifier* ambientPulse(QWidget* view)
{
    return new AmbientPulseModifier(view);
}
