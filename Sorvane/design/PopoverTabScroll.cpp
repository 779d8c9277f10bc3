/*
 * Puts the content in a PopoverScrollArea that fills a margin-less layout, capped at maxHeight.
 * Its height for a width is the content's natural height clamped to 0...maxHeight, and each
 * contentHintChanged triggers updateGeometry so that the parent layout asks again.
 */
#include "design/PopoverTabScroll.h"

#include "design/PopoverScrollArea.h"

#include <QVBoxLayout>
#include <algorithm>

PopoverTabScroll::PopoverTabScroll(QWidget* content, QWidget* parent)
    : QWidget(parent)
    , m_content(content)
    , m_scrollArea(new PopoverScrollArea(this))
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_scrollArea);
    setMaximumHeight(maxHeight);
    m_scrollArea->adopt(content);
    connect(m_scrollArea, &PopoverScrollArea::contentHintChanged, this, [this] { updateGeometry(); });
}

int PopoverTabScroll::scrollHeight(int contentHeight)
{
    return std::clamp(contentHeight, 0, maxHeight);
}

int PopoverTabScroll::heightForWidth(int width) const
{
    return scrollHeight(PopoverScrollArea::naturalHeight(m_content, width));
}

QSize PopoverTabScroll::sizeHint() const
{
    const int width = m_content ? m_content->sizeHint().width() : 0;
    // Before the widget has a width, the content's preferred width stands in.
    return { width, heightForWidth(this->width() > 0 ? this->width() : width) };
}

QSize PopoverTabScroll::minimumSizeHint() const
{
    // A minimum height of zero lets layouts squeeze the view, which then scrolls.
    return { m_content ? m_content->minimumSizeHint().width() : 0, 0 };
}
