/*
 * Implements the modal window hooks with Qt calls alone; prepare does nothing.
 */
#include "recovery/GenericModalWindowSystem.h"

#include <QCursor>
#include <QWindow>

void GenericModalWindowSystem::prepare(QWindow&) { }

void GenericModalWindowSystem::setPassesInputThrough(QWindow& window, bool passes)
{
    window.setFlag(Qt::WindowTransparentForInput, passes);
}

void GenericModalWindowSystem::activate(QWindow& window)
{
    window.raise();
    window.requestActivate();
}

ModalWindowFacts GenericModalWindowSystem::probe(const QWindow& window)
{
    const bool visible = window.isVisible();
    // Visibility stands in for three of the four facts; only the second comes from exposure.
    return { visible, window.isExposed(), visible, visible };
}

QPoint GenericModalWindowSystem::pointerPosition() const
{
    return QCursor::pos();
}
