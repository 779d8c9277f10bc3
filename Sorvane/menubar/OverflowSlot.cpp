/*
 * Reserves a fixed size in a layout while a possibly larger drawing, reparented into host and made
 * transparent to the mouse, stays centred over it. The drawing is placed again on every move,
 * resize or show of the slot, on a move or resize of any ancestor below host, and when the drawing
 * requests layout. Its visibility follows the slot's.
 */
#include "menubar/OverflowSlot.h"

#include <QEvent>

OverflowSlot::OverflowSlot(QSize layoutSize, QWidget* drawing, QWidget* host, QWidget* parent)
    : QWidget(parent)
    , m_drawing(drawing)
    , m_host(host)
{
    setFixedSize(layoutSize);
    drawing->setParent(host);
    drawing->setAttribute(Qt::WA_TransparentForMouseEvents);
    drawing->installEventFilter(this);
    // Moves of any ancestor up to the host move the slot within the host.
    for (QWidget* ancestor = parent; ancestor && ancestor != host; ancestor = ancestor->parentWidget())
        ancestor->installEventFilter(this);
}

bool OverflowSlot::event(QEvent* event)
{
    switch (event->type()) {
    case QEvent::Move:
    case QEvent::Resize:
    case QEvent::Show:
        place();
        break;
    case QEvent::Hide:
        if (m_drawing)
            m_drawing->hide();
        break;
    default:
        break;
    }
    return QWidget::event(event);
}

bool OverflowSlot::eventFilter(QObject* watched, QEvent* event)
{
    const QEvent::Type type = event->type();
    if (type == QEvent::Move || type == QEvent::Resize || (watched == m_drawing && type == QEvent::LayoutRequest))
        place();
    return QWidget::eventFilter(watched, event);
}

void OverflowSlot::place()
{
    if (!m_drawing || !m_host)
        return;
    // The drawing is never smaller than the slot. E.g. a 24×24 slot with a 40×40 hint is offset by
    // (8, 8), so the two share a centre.
    const QSize size = m_drawing->sizeHint().expandedTo(this->size());
    const QRect frame(
        mapTo(m_host, QPoint(0, 0)) - QPoint((size.width() - width()) / 2, (size.height() - height()) / 2), size);
    if (m_drawing->geometry() != frame)
        m_drawing->setGeometry(frame);
    m_drawing->setVisible(isVisible());
    m_drawing->raise();
}
