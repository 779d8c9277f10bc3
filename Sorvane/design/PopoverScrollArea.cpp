/*
 * Sets up a frameless, transparent scroll view with hidden scroll bars and keeps its one content
 * widget at the viewport's width and the content's natural height. adopt reparents the content and
 * starts watching it, while release hands it back unparented. Resizes of the view or viewport and
 * layout requests all lead to fitContent. Layout requests also emit contentHintChanged so that the
 * owner can recompute its own size.
 */
#include "design/PopoverScrollArea.h"

#include <QEvent>
#include <QScrollBar>
#include <algorithm>

PopoverScrollArea::PopoverScrollArea(QWidget* parent)
    : QScrollArea(parent)
{
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The view does not size its widget itself; fitContent does, so a short content keeps its own
    // height instead of stretching to the viewport.
    setWidgetResizable(false);
    setAutoFillBackground(false);
    viewport()->setAutoFillBackground(false);
    viewport()->installEventFilter(this);
}

int PopoverScrollArea::naturalHeight(const QWidget* content, int width)
{
    if (!content)
        return 0;
    // A height for width below zero means the widget gives no answer at this width, so the size
    // hint is used instead.
    int height = content->hasHeightForWidth() ? content->heightForWidth(width) : -1;
    if (height < 0)
        height = content->sizeHint().height();
    const int minimum = std::max(content->minimumHeight(), 0);
    // The upper bound is raised to the minimum so the clamp range is never inverted: with minimum
    // 40 and a hint of 20, the result is 40.
    return std::clamp(height, minimum, std::max(minimum, content->maximumHeight()));
}

void PopoverScrollArea::adopt(QWidget* content)
{
    if (m_content == content)
        return;
    if (m_content)
        m_content->removeEventFilter(this);
    m_content = content;
    if (!content)
        return;
    // QScrollArea makes its widget paint an opaque background; the popover's glass must show through.
    m_contentFilledBackground = content->autoFillBackground();
    setWidget(content);
    content->setAutoFillBackground(m_contentFilledBackground);
    content->installEventFilter(this);
    content->show();
    fitContent();
}

QWidget* PopoverScrollArea::release()
{
    if (!m_content)
        return nullptr;
    m_content->removeEventFilter(this);
    QWidget* content = takeWidget();
    if (content) {
        content->setParent(nullptr);
        // Gives the content back the background setting it had before adopt.
        content->setAutoFillBackground(m_contentFilledBackground);
    }
    m_content = nullptr;
    return content;
}

void PopoverScrollArea::fitContent()
{
    if (!m_content)
        return;
    const int width = viewport()->width();
    m_content->resize(width, naturalHeight(m_content, width));
}

bool PopoverScrollArea::eventFilter(QObject* watched, QEvent* event)
{
    // A viewport resize only refits the content; its size hint is unchanged, so no signal is sent.
    if (watched == viewport() && event->type() == QEvent::Resize) {
        fitContent();
    } else if (event->type() == QEvent::LayoutRequest && (watched == m_content || watched == viewport())) {
        fitContent();
        emit contentHintChanged();
    }
    return QScrollArea::eventFilter(watched, event);
}

void PopoverScrollArea::resizeEvent(QResizeEvent* event)
{
    QScrollArea::resizeEvent(event);
    fitContent();
}
