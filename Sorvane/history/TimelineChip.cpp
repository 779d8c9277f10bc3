/*
 * Draws a fixed-size capsule chip: a tinted fill, an optional symbol and one line of text.
 * sizeHint() and paintEvent() measure with the same font and the same paddings, so the widget is
 * always exactly as wide as its text plus symbol, and its fixed size policy keeps layouts from
 * squeezing it.
 */
#include "history/TimelineChip.h"

#include "design/Palette.h"
#include "design/Shape.h"
#include "design/SymbolCatalog.h"
#include "history/HistoryText.h"

#include <QFontMetricsF>
#include <QPainter>
#include <cmath>

namespace {

constexpr double horizontalPadding = 6;
constexpr double verticalPadding = 2;
constexpr double symbolSize = 8;
constexpr double symbolGap = 2;

QFont chipFont()
{
    return HistoryText::font(10, QFont::Medium);
}

}

TimelineChip::TimelineChip(
    const QString& symbol, const QString& text, const QColor& color, double fillOpacity, QWidget* parent)
    : QWidget(parent)
    , m_symbol(symbol)
    , m_text(text)
    , m_color(color)
    , m_fillOpacity(fillOpacity)
{
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setAccessibleName(text);
}

QSize TimelineChip::sizeHint() const
{
    const QFontMetricsF metrics(chipFont());
    // Example: text 40.3 px wide with a symbol gives 12 + 40.3 + 10 = 62.3, rounded up to 63.
    double width = 2 * horizontalPadding + metrics.horizontalAdvance(m_text);
    if (!m_symbol.isEmpty())
        width += symbolSize + symbolGap;
    // The row is as tall as the taller of the text line and the 8 px symbol, plus 2 px above and
    // below.
    const double height = 2 * verticalPadding + std::max(metrics.height(), symbolSize);
    return QSize(static_cast<int>(std::ceil(width)), static_cast<int>(std::ceil(height)));
}

void TimelineChip::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF bounds(rect());
    // The fill uses the chip colour at fillOpacity, while the symbol and the text below use it at
    // full strength.
    painter.fillPath(Shape::capsule().path(bounds), withOpacity(m_color, m_fillOpacity));

    double x = horizontalPadding;
    if (!m_symbol.isEmpty()) {
        // The symbol is centred vertically and the text starts after it and its gap.
        const QRectF symbolRect(x, (bounds.height() - symbolSize) / 2, symbolSize, symbolSize);
        SymbolCatalog::paint(painter, m_symbol, symbolRect, m_color, SymbolWeight::bold);
        x += symbolSize + symbolGap;
    }
    painter.setFont(chipFont());
    painter.setPen(m_color);
    painter.drawText(QRectF(x, 0, bounds.width() - x, bounds.height()), Qt::AlignLeft | Qt::AlignVCenter, m_text);
}
