/*
 * Measures and draws word-wrapped text with a fixed gap between lines, all through one routine:
 * layOut places each line of a QTextLayout and returns the widest line and the total height. The
 * size hints, heightForWidth, lineCount and painting each call it at their own width. Painting
 * keeps its layout in m_painted and builds it again only when setText has dropped it or the width
 * differs from m_paintedWidth.
 */
#include "recovery/LineSpacedText.h"

#include <QPainter>
#include <QTextLayout>
#include <cmath>

namespace {

// Width for sizeHint, so that lines break only at "\n" unless a line is wider than this.
constexpr double unbounded = 1e6;

QString layoutText(const QString& text)
{
    QString result = text;
    // Each newline becomes a line separator, which QTextLayout takes as a forced break.
    result.replace(QLatin1Char('\n'), QChar::LineSeparator);
    return result;
}

}

LineSpacedText::LineSpacedText(
    QString text, QFont font, QColor color, double lineSpacing, Qt::Alignment alignment, QWidget* parent)
    : QWidget(parent)
    , m_text(std::move(text))
    , m_font(std::move(font))
    , m_color(std::move(color))
    , m_lineSpacing(lineSpacing)
    , m_alignment(alignment)
{
    setFont(m_font);
    setAccessibleName(m_text);
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

LineSpacedText::~LineSpacedText() = default;

void LineSpacedText::setText(const QString& text)
{
    if (m_text == text)
        return;
    m_text = text;
    // Dropping the cached layout makes the next paint lay out the new text even when the width has
    // not changed.
    m_painted.reset();
    setAccessibleName(m_text);
    // The size hints depend on the text, so the parent layout is told to ask again.
    updateGeometry();
    update();
}

void LineSpacedText::setColor(const QColor& color)
{
    m_color = color;
    update();
}

QSizeF LineSpacedText::layOut(QTextLayout& layout, double width) const
{
    layout.setText(layoutText(m_text));
    layout.setFont(m_font);
    QTextOption option(m_alignment);
    option.setWrapMode(QTextOption::WordWrap);
    layout.setTextOption(option);
    layout.beginLayout();
    double y = 0;
    double widest = 0;
    int lines = 0;
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(width);
        if (lines > 0)
            y += m_lineSpacing;
        line.setPosition(QPointF(0, y));
        y += line.height();
        // The natural width is the text's own width, not the width the line was given, so a short
        // line does not count as full width.
        widest = std::max(widest, line.naturalTextWidth());
        ++lines;
    }
    layout.endLayout();
    return { widest, y };
}

int LineSpacedText::lineCount() const
{
    QTextLayout layout;
    layOut(layout, width());
    return layout.lineCount();
}

QSize LineSpacedText::sizeHint() const
{
    QTextLayout layout;
    const QSizeF size = layOut(layout, unbounded);
    return { int(std::ceil(size.width())), int(std::ceil(size.height())) };
}

QSize LineSpacedText::minimumSizeHint() const
{
    // As narrow as the longest word allows; the height comes from heightForWidth at the width given.
    QTextLayout layout;
    // At width 0 each word goes on its own line, so the widest line is the longest word.
    layOut(layout, 0);
    double widest = 0;
    for (int i = 0; i < layout.lineCount(); ++i)
        widest = std::max(widest, layout.lineAt(i).naturalTextWidth());
    // The height is that of the unwrapped text, as in sizeHint.
    return { int(std::ceil(widest)), sizeHint().height() };
}

int LineSpacedText::heightForWidth(int width) const
{
    QTextLayout layout;
    return int(std::ceil(layOut(layout, width).height()));
}

void LineSpacedText::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setPen(m_color);
    // The break screen's glow repaints the text under it several times a second; it is laid out
    // again only when the text or the width changes.
    if (!m_painted || m_paintedWidth != width()) {
        m_painted = std::make_unique<QTextLayout>();
        layOut(*m_painted, width());
        m_paintedWidth = width();
    }
    m_painted->draw(&painter, QPointF(0, 0));
}
