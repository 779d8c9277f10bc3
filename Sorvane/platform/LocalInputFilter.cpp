/*
 * Turns application events into input kinds. install registers the object as an application event
 * filter only when no handler is set yet, and remove unregisters it. eventFilter passes key
 * presses, primary and secondary clicks and wheel events sent to windows to the current handler,
 * and lets every event through.
 */
#include "platform/LocalInputFilter.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QWheelEvent>

LocalInputFilter::LocalInputFilter(QObject* parent)
    : QObject(parent)
{
}

LocalInputFilter::~LocalInputFilter()
{
    remove();
}

void LocalInputFilter::install(Handler handler)
{
    // Installing only for the first handler keeps one registration; a later call just swaps the
    // handler.
    if (!m_handler && QCoreApplication::instance())
        QCoreApplication::instance()->installEventFilter(this);
    m_handler = std::move(handler);
}

void LocalInputFilter::remove()
{
    if (m_handler && QCoreApplication::instance())
        QCoreApplication::instance()->removeEventFilter(this);
    m_handler = nullptr;
}

std::optional<InputEventKind> LocalInputFilter::kindOf(const QEvent& event)
{
    switch (event.type()) {
    case QEvent::KeyPress:
        // A held key repeats; the global source does not count repeats either.
        if (static_cast<const QKeyEvent&>(event).isAutoRepeat())
            return std::nullopt;
        return InputEventKind::key;
    case QEvent::MouseButtonPress: {
        Qt::MouseButton button = static_cast<const QMouseEvent&>(event).button();
        if (button == Qt::LeftButton || button == Qt::RightButton)
            return InputEventKind::click;
        return std::nullopt;
    }
    case QEvent::Wheel:
        return InputEventKind::scroll;
    default:
        return std::nullopt;
    }
}

bool LocalInputFilter::eventFilter(QObject* watched, QEvent* event)
{
    if (m_handler && watched->isWindowType()) {
        if (std::optional<InputEventKind> kind = kindOf(*event)) {
            // Copied before the call, so the handler stays alive if it calls install or remove on
            // this filter.
            Handler handler = m_handler;
            handler(*kind);
        }
    }
    return false;
}
