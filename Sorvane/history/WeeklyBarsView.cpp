/*
 * Lays out and paints the week's bars from a list the model has already sized and coloured.
 * setBars stores the list and schedules a repaint. sizeHint reserves a fixed width per bar plus
 * the letter row. paintEvent splits the widget's actual width into equal cells, stands each bar on
 * a shared bottom line at barsHeight and centres its weekday letter in the cell below.
 */
#include "history/WeeklyBarsView.h"

#include "design/Palette.h"
#include "design/Shape.h"
#include "history/HistoryText.h"

#include <QFontMetricsF>
#include <QPainter>
#include <cmath>

namespace {

QFont letterFont()
{
    return HistoryText::font(9, QFont::Medium);
}

int letterHeight()
{
    // Rounded up so the letter row is never shorter than the font's line height.
    return static_cast<int>(std::ceil(QFontMetricsF(letterFont()).height()));
}

}

WeeklyBarsView::WeeklyBarsView(QWidget* parent)
    : QWidget(parent)
{
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

void WeeklyBarsView::setBars(std::vector<WeeklyReflectionModel::Bar> bars)
{
    m_bars = std::move(bars);
    update();
}

QSize WeeklyBarsView::sizeHint() const
{
    // With no bars the hint still counts one cell; seven bars give 7 × 10 + 6 × 8 = 118 wide.
    const int cells = std::max<int>(1, static_cast<int>(m_bars.size()));
    const int width = static_cast<int>(cells * barWidth + (cells - 1) * cellSpacing);
    // Height is the bar area (36), the gap (6) and one line of letters.
    return QSize(width, static_cast<int>(WeeklyReflectionModel::barsHeight + letterGap) + letterHeight());
}

QSize WeeklyBarsView::minimumSizeHint() const
{
    return sizeHint();
}

void WeeklyBarsView::paintEvent(QPaintEvent*)
{
    // An empty list paints nothing, not even the letter row.
    if (m_bars.empty())
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setFont(letterFont());
    const double count = static_cast<double>(m_bars.size());
    // Equal cells across the full width, cellSpacing apart.
    const double cellWidth = (width() - (count - 1) * cellSpacing) / count;
    const double barsBottom = WeeklyReflectionModel::barsHeight;
    const QRectF lettersRow(0, barsBottom + letterGap, width(), letterHeight());
    for (size_t i = 0; i < m_bars.size(); ++i) {
        const WeeklyReflectionModel::Bar& bar = m_bars[i];
        const double cellX = static_cast<double>(i) * (cellWidth + cellSpacing);
        // Bars grow upward from barsBottom: a bar 20 high spans y 16 to 36, centred horizontally
        // in its cell.
        const QRectF barRect(cellX + (cellWidth - barWidth) / 2, barsBottom - bar.height, barWidth, bar.height);
        painter.fillPath(Shape::roundedRect(barCornerRadius).path(barRect), bar.color);
        painter.setPen(Palette::textTertiary());
        painter.drawText(
            QRectF(cellX, lettersRow.top(), cellWidth, lettersRow.height()), Qt::AlignCenter, bar.weekdayLetter);
    }
}
