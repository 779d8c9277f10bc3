/*
 * Lays out text so that every decimal digit takes the same width, the font's widest digit, while
 * other characters keep their natural widths. When all ten digits already measure within 1e-3 of
 * each other, text is measured and drawn unchanged. advance() and draw() split the text into the
 * same runs, so the width used for alignment matches what is painted. TabularFiguresLabel is a
 * plain-text label that sizes and paints through such an object, rebuilt whenever its font
 * changes.
 */
#include "design/TabularFigures.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QRectF>
#include <QStyle>
#include <algorithm>
#include <cmath>

namespace {

bool isDigit(QChar c)
{
    return c >= u'0' && c <= u'9';
}

}

TabularFigures::TabularFigures(const QFont& font)
    : m_font(font)
{
    const QFontMetricsF metrics(font);
    double narrowest = metrics.horizontalAdvance(QChar(u'0'));
    m_digitAdvance = narrowest;
    for (char16_t digit = u'1'; digit <= u'9'; ++digit) {
        const double advance = metrics.horizontalAdvance(QChar(digit));
        narrowest = std::min(narrowest, advance);
        m_digitAdvance = std::max(m_digitAdvance, advance);
    }
    // The cell width is the widest digit; the narrowest is tracked only to tell whether the font
    // is already tabular.
    m_fontFiguresAreTabular = m_digitAdvance - narrowest < 1e-3;
}

double TabularFigures::advance(const QString& text) const
{
    const QFontMetricsF metrics(m_font);
    if (m_fontFiguresAreTabular)
        return metrics.horizontalAdvance(text);
    double width = 0;
    qsizetype runStart = 0;
    // Each digit closes the run before it. Running to i == size flushes the trailing run. For
    // "12:05", with cell d, the width is 4d + width(":"). Runs are measured apart, so kerning
    // across a digit boundary is dropped.
    for (qsizetype i = 0; i <= text.size(); ++i) {
        if (i < text.size() && !isDigit(text[i]))
            continue;
        width += metrics.horizontalAdvance(text.mid(runStart, i - runStart));
        if (i < text.size())
            width += m_digitAdvance;
        runStart = i + 1;
    }
    return width;
}

void TabularFigures::draw(QPainter& painter, const QRectF& rect, Qt::Alignment alignment, const QString& text) const
{
    const QFontMetricsF metrics(m_font);
    const double width = advance(text);
    double x = rect.left();
    // Horizontal placement uses the same advance() as the painting below, so centred or
    // right-aligned text lands exactly.
    if (alignment & Qt::AlignHCenter)
        x = rect.left() + (rect.width() - width) / 2;
    else if (alignment & Qt::AlignRight)
        x = rect.right() - width;
    double top = rect.top();
    // Vertical placement centres the font's full height; the baseline then sits one ascent below
    // that top.
    if (alignment & Qt::AlignVCenter)
        top = rect.top() + (rect.height() - metrics.height()) / 2;
    else if (alignment & Qt::AlignBottom)
        top = rect.bottom() - metrics.height();
    const double baseline = top + metrics.ascent();

    painter.save();
    painter.setFont(m_font);
    if (m_fontFiguresAreTabular) {
        painter.drawText(QPointF(x, baseline), text);
        painter.restore();
        return;
    }
    qsizetype runStart = 0;
    for (qsizetype i = 0; i <= text.size(); ++i) {
        if (i < text.size() && !isDigit(text[i]))
            continue;
        const QString run = text.mid(runStart, i - runStart);
        painter.drawText(QPointF(x, baseline), run);
        x += metrics.horizontalAdvance(run);
        if (i < text.size()) {
            const QChar digit = text[i];
            // Each digit is centred in its cell: a digit 1 point narrower than the cell is shifted
            // right by 0.5.
            painter.drawText(QPointF(x + (m_digitAdvance - metrics.horizontalAdvance(digit)) / 2, baseline), digit);
            x += m_digitAdvance;
        }
        runStart = i + 1;
    }
    painter.restore();
}

TabularFiguresLabel::TabularFiguresLabel(QWidget* parent)
    : QLabel(parent)
{
    setTextFormat(Qt::PlainText);
}

QSize TabularFiguresLabel::sizeHint() const
{
    const QFontMetricsF metrics(font());
    const QMargins margins = contentsMargins();
    // A negative indent adds nothing, and the margin counts on both sides.
    const int extra = 2 * margin() + std::max(indent(), 0);
    return QSize(static_cast<int>(std::ceil(figures().advance(text()))) + margins.left() + margins.right() + extra,
        static_cast<int>(std::ceil(metrics.height())) + margins.top() + margins.bottom() + 2 * margin());
}

// Mutable cache: the object is rebuilt only when the label's font differs from the one it was
// built for.
const TabularFigures& TabularFiguresLabel::figures() const
{
    // Measuring the font's digits shapes each of them: a countdown repainted by the frames of the
    // motion around it measures them once.
    if (!m_figures || m_figuresFont != font()) {
        m_figures.emplace(font());
        m_figuresFont = font();
    }
    return *m_figures;
}

QSize TabularFiguresLabel::minimumSizeHint() const
{
    // Equal to sizeHint, so layouts never squeeze the label below its text.
    return sizeHint();
}

void TabularFiguresLabel::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    drawFrame(&painter);
    // The text colour follows the enabled state and the label's foreground role.
    painter.setPen(palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, foregroundRole()));
    const QRectF area = QRectF(contentsRect()).adjusted(margin(), margin(), -margin(), -margin());
    // visualAlignment turns leading and trailing into left and right under right-to-left layouts.
    figures().draw(painter, area, QStyle::visualAlignment(layoutDirection(), alignment()), text());
}
