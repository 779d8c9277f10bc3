/*
 * Shows its content directly while fits accepts the content's natural height at the current size,
 * and moves it into a PopoverScrollArea no taller than maxHeight once it does not. arrange makes
 * that choice and is rerun on resize, on the scroll area's contentHintChanged and on layout
 * requests from this widget or the content. The content is reparented between this widget and the
 * scroll area each time the mode flips.
 */
#include "design/PopoverAdaptiveScroll.h"

#include "design/PopoverScrollArea.h"

#include <QEvent>
#include <algorithm>

PopoverAdaptiveScroll::PopoverAdaptiveScroll(int maxHeight, QWidget* content, QWidget* parent)
    : QWidget(parent)
    , m_maxHeight(maxHeight)
    , m_content(content)
    , m_scrollArea(new PopoverScrollArea(this))
{
    // Hidden until arrange switches to scrolling.
    m_scrollArea->hide();
    connect(m_scrollArea, &PopoverScrollArea::contentHintChanged, this, [this] {
        updateGeometry();
        arrange();
    });
    if (content) {
        content->setParent(this);
        content->installEventFilter(this);
    }
    arrange();
}

int PopoverAdaptiveScroll::heightForWidth(int width) const
{
    // The content's natural height at that width, with no cap from maxHeight.
    return PopoverScrollArea::naturalHeight(m_content, width);
}

QSize PopoverAdaptiveScroll::sizeHint() const
{
    const int width = m_content ? m_content->sizeHint().width() : 0;
    // Before the first resize the width is zero, so the content's own width is used instead.
    return { width, heightForWidth(this->width() > 0 ? this->width() : width) };
}

QSize PopoverAdaptiveScroll::minimumSizeHint() const
{
    return { m_content ? m_content->minimumSizeHint().width() : 0, 0 };
}

void PopoverAdaptiveScroll::arrange()
{
    if (!m_content)
        return;
    const int width = this->width();
    const int natural = PopoverScrollArea::naturalHeight(m_content, width);
    // The content moves only when the decision changes, not on every resize.
    const bool scroll = !fits(natural, height());
    if (scroll != m_scrolling) {
        m_scrolling = scroll;
        if (scroll) {
            m_scrollArea->adopt(m_content);
            m_scrollArea->show();
        } else {
            // The released content is parented here again and shown, since the scroll area no
            // longer holds it.
            QWidget* content = m_scrollArea->release();
            m_scrollArea->hide();
            if (content) {
                content->setParent(this);
                content->show();
            }
        }
    }
    if (m_scrolling) {
        // As tall as this widget, but never more than maxHeight.
        m_scrollArea->setGeometry(0, 0, width, std::min(height(), m_maxHeight));
        m_scrollArea->fitContent();
    } else {
        m_content->setGeometry(0, 0, width, natural);
        m_content->show();
    }
}

void PopoverAdaptiveScroll::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    arrange();
}

bool PopoverAdaptiveScroll::event(QEvent* event)
{
    // A content without a layout of its own announces a new size hint to its parent.
    if (event->type() == QEvent::LayoutRequest) {
        updateGeometry();
        arrange();
    }
    return QWidget::event(event);
}

bool PopoverAdaptiveScroll::eventFilter(QObject* watched, QEvent* event)
{
    // While scrolling, the content's requests are left to the scroll area, whose
    // contentHintChanged covers that mode.
    if (watched == m_content && event->type() == QEvent::LayoutRequest && !m_scrolling) {
        updateGeometry();
        arrange();
    }
    return QWidget::eventFilter(watched, event);
}
