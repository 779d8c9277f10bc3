/*
 * Keeps one content widget in a vertical layout with no margins or spacing, and turns the widget's
 * enter, leave and hide events into a single hover flag. setHovering announces that flag through
 * hoveringChanged only when it flips.
 */
#include "design/InteractiveHoverScope.h"

#include "design/PointingHandCursor.h"

#include <QVBoxLayout>

InteractiveHoverScope::InteractiveHoverScope(QWidget* parent)
    : QWidget(parent)
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    setAttribute(Qt::WA_Hover);
    pointingHandCursor(this);
}

void InteractiveHoverScope::setContent(QWidget* content)
{
    if (m_content == content)
        return;
    // The previous content is destroyed, not handed back. If it was deleted elsewhere, the
    // QPointer reads null and this delete does nothing. A null content leaves the scope empty.
    delete m_content;
    m_content = content;
    if (content)
        layout()->addWidget(content);
}

void InteractiveHoverScope::enterEvent(QEnterEvent* event)
{
    QWidget::enterEvent(event);
    setHovering(true);
}

void InteractiveHoverScope::leaveEvent(QEvent* event)
{
    QWidget::leaveEvent(event);
    setHovering(false);
}

void InteractiveHoverScope::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    // A hidden scope receives no leave event; it starts out of hover when it shows again.
    setHovering(false);
}

void InteractiveHoverScope::setHovering(bool hovering)
{
    if (m_isHovering == hovering)
        return;
    m_isHovering = hovering;
    emit hoveringChanged(hovering);
}
