/*
 * Paints plain text wrapped to the widget's width and reports the height that wrap needs, so a
 * layout can size it by height-for-width. heightForWidth and paintEvent both run the same
 * layoutText pass over a fresh QTextLayout, so the measured and the painted lines agree; newlines
 * are turned into line separators first. The colour is asked of the optional source function on
 * each paint, else the set colour is used.
 */
#include "about/WrappingText.h"

#include <QEvent>
#include <QFontMetricsF>
#include <QPainter>
#include <QTextLayout>
#include <cmath>

namespace {

// QTextLayout breaks a line only at a line separator, not at a newline.
QString laidOutText(QString text)
{
    return text.replace(QLatin1Char('\n'), QChar::LineSeparator);
}

}

WrappingText::WrappingText(const QString& text, const QFont& font, const QColor& color, QWidget* parent)
    : QWidget(parent)
    , m_text(text)
    , m_color(color)
{
    setFont(font);
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    setAccessibleName(text);
}

void WrappingText::setText(const QString& text)
{
    if (m_text == text)
        return;
    m_text = text;
    setAccessibleName(text);
    // New text may need a different height, so the layout is asked again; setColor and
    // setAlignment only repaint because they do not change the size.
    updateGeometry();
    update();
}

QColor WrappingText::color() const
{
    return m_colorSource ? m_colorSource() : m_color;
}

void WrappingText::setColor(const QColor& color)
{
    m_color = color;
    update();
}

void WrappingText::setColorSource(std::function<QColor()> source)
{
    m_colorSource = std::move(source);
    update();
}

void WrappingText::setAlignment(Qt::Alignment alignment)
{
    m_alignment = alignment & Qt::AlignHorizontal_Mask;
    update();
}

void WrappingText::setLineSpacing(double extra)
{
    m_lineSpacing = extra;
    updateGeometry();
    update();
}

double WrappingText::layoutText(QTextLayout& layout, double width) const
{
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    layout.setFont(font());
    const QFontMetricsF metrics(font());
    double y = 0;
    layout.beginLayout();
    bool first = true;
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        // Spacing goes between lines only, and every line advances by the font's height: three
        // lines of height 15 with spacing 2 take 15+2+15+2+15 = 49.
        if (!first)
            y += m_lineSpacing;
        first = false;
        // Kept at least 1, so a width of 0, which minimumSizeHint allows, still gives each line a
        // positive width.
        line.setLineWidth(std::max(1.0, width));
        line.setPosition(QPointF(0, y));
        y += metrics.height();
    }
    layout.endLayout();
    return y;
}

int WrappingText::heightForWidth(int width) const
{
    QTextLayout layout(laidOutText(m_text));
    return static_cast<int>(std::ceil(layoutText(layout, width)));
}

QSize WrappingText::sizeHint() const
{
    const QFontMetricsF metrics(font());
    double widest = 0;
    for (const QString& line : m_text.split(QLatin1Char('\n')))
        widest = std::max(widest, metrics.horizontalAdvance(line));
    const int width = static_cast<int>(std::ceil(widest)) + 1;
    return QSize(width, heightForWidth(width));
}

QSize WrappingText::minimumSizeHint() const
{
    // As narrow as a layout asks: the text wraps, and grows downwards instead.
    return QSize(0, static_cast<int>(std::ceil(QFontMetricsF(font()).height())));
}

void WrappingText::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.setPen(color());
    QTextLayout layout(laidOutText(m_text));
    layoutText(layout, width());
    for (int i = 0; i < layout.lineCount(); ++i) {
        const QTextLine line = layout.lineAt(i);
        double x = 0;
        if (m_alignment & Qt::AlignHCenter)
            x = (width() - line.naturalTextWidth()) / 2;
        else if (m_alignment & Qt::AlignRight)
            x = width() - line.naturalTextWidth();
        line.draw(&painter, QPointF(x, 0));
    }
}

void WrappingText::changeEvent(QEvent* event)
{
    // A new font changes line heights and widths, so the layout must ask for the size again.
    if (event->type() == QEvent::FontChange)
        updateGeometry();
    QWidget::changeEvent(event);
}
