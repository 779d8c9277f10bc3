/*
 * Draws plain text in one of two modes. Single-line text sizes to one line of the font and is
 * elided to the widget's width when painted. Wrapped text is laid out by layoutHeight, which
 * heightForWidth and paintEvent both call at a width, so the height a layout grants is the height
 * the drawing fills. Setters that change the size call updateGeometry; the others only repaint.
 */
#include "recovery/PromptText.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QTextLayout>
#include <cmath>

PromptText::PromptText(const QString& text, const QFont& font, const QColor& color, Lines lines, QWidget* parent)
    : QWidget(parent)
    , m_text(text)
    , m_font(font)
    , m_color(color)
    , m_lines(lines)
{
    setFont(font);
    setAttribute(Qt::WA_TranslucentBackground);
    // Wrapped text reports height-for-width and may grow taller than its hint but not shorter.
    // Single-line text keeps a fixed height.
    if (lines == Lines::wrap) {
        QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Minimum);
        policy.setHeightForWidth(true);
        setSizePolicy(policy);
    } else {
        setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    }
}

void PromptText::setText(const QString& text)
{
    if (text == m_text)
        return;
    m_text = text;
    updateGeometry();
    update();
}

void PromptText::setColor(const QColor& color)
{
    if (color == m_color)
        return;
    m_color = color;
    update();
}

void PromptText::setLineSpacing(double spacing)
{
    m_lineSpacing = spacing;
    updateGeometry();
    update();
}

void PromptText::setAlignment(Qt::Alignment alignment)
{
    m_alignment = alignment;
    update();
}

double PromptText::layoutHeight(double width, QTextLayout* layout) const
{
    QTextOption option;
    // Breaks at word boundaries, and inside a word only when that word is wider than the line.
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    option.setAlignment(m_alignment & Qt::AlignHorizontal_Mask);
    option.setTextDirection(layoutDirection());
    layout->setFont(m_font);
    layout->setTextOption(option);
    layout->beginLayout();
    double y = 0;
    bool first = true;
    const double leading = QFontMetricsF(m_font).leading();
    while (true) {
        QTextLine line = layout->createLine();
        if (!line.isValid())
            break;
        // At least one pixel wide, so a zero or negative width still yields lines.
        line.setLineWidth(std::max(1.0, width));
        // Spacing and the font's leading go only between lines. Three 16-point lines with a
        // spacing of 2 and no leading take 16 + 18 + 18 = 52.
        if (!first)
            y += m_lineSpacing + leading;
        line.setPosition(QPointF(0, y));
        y += line.height();
        first = false;
    }
    layout->endLayout();
    return y;
}

int PromptText::heightForWidth(int width) const
{
    if (m_lines == Lines::single)
        return sizeHint().height();
    QTextLayout layout(m_text);
    return int(std::ceil(layoutHeight(width, &layout)));
}

QSize PromptText::sizeHint() const
{
    const QFontMetricsF metrics(m_font);
    const double width = metrics.horizontalAdvance(m_text);
    if (m_lines == Lines::single)
        return QSize(int(std::ceil(width)), int(std::ceil(metrics.height())));
    QTextLayout layout(m_text);
    // The preferred width is the text's advance rounded up plus one, and the height is the
    // layout's height at that width.
    const double height = layoutHeight(std::ceil(width) + 1, &layout);
    return QSize(int(std::ceil(width)) + 1, int(std::ceil(height)));
}

QSize PromptText::minimumSizeHint() const
{
    const QFontMetricsF metrics(m_font);
    if (m_lines == Lines::single)
        return QSize(0, int(std::ceil(metrics.height())));
    // A wrapped text can narrow down to its longest word without losing anything.
    return QSize(int(std::ceil(metrics.averageCharWidth() * 4)), int(std::ceil(metrics.height())));
}

QString PromptText::displayedText() const
{
    if (m_lines == Lines::wrap)
        return m_text;
    return QFontMetricsF(m_font).elidedText(m_text, Qt::ElideRight, width());
}

void PromptText::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setPen(m_color);
    painter.setFont(m_font);
    if (m_lines == Lines::single) {
        painter.drawText(QRectF(rect()), int(m_alignment | Qt::AlignVCenter) | Qt::TextSingleLine, displayedText());
        return;
    }
    QTextLayout layout(m_text);
    const double height = layoutHeight(width(), &layout);
    double top = 0;
    // Wrapped text is centred vertically only with AlignVCenter; otherwise it starts at the top.
    if (m_alignment & Qt::AlignVCenter)
        top = (this->height() - height) / 2;
    layout.draw(&painter, QPointF(0, top));
}
