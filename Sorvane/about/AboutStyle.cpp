/*
 * Implements the shared About styling. A font helper turns pixel sizes into fractional point
 * sizes, fixed dark colours serve the window, the page gradient and the sheets, and a card painter
 * fills a continuous rounded rectangle and strokes its border inside the edge.
 */
#include "about/AboutStyle.h"

#include "design/Shape.h"

#include <QApplication>
#include <QLinearGradient>
#include <QPainter>

namespace AboutStyle {

QFont systemFont(double pixelSize, QFont::Weight weight, bool italic)
{
    QFont font = QApplication::font();
    // Point sizes keep fractions where pixel sizes do not; at the 96 dpi logical resolution Qt lays
    // widgets out in, a pixel is three quarters of a point.
    font.setPointSizeF(pixelSize * 0.75);
    font.setWeight(weight);
    font.setItalic(italic);
    return font;
}

QColor windowBackground()
{
    return QColor::fromRgbF(0.06f, 0.07f, 0.10f);
}

QColor pageTop()
{
    return QColor::fromRgbF(0.07f, 0.08f, 0.13f);
}

QColor pageBottom()
{
    return QColor::fromRgbF(0.04f, 0.05f, 0.09f);
}

void paintPageGradient(QPainter& painter, const QRectF& rect)
{
    // The gradient runs along the diagonal, so the top-left corner gets pageTop and the
    // bottom-right pageBottom.
    QLinearGradient gradient(rect.topLeft(), rect.bottomRight());
    gradient.setColorAt(0, pageTop());
    gradient.setColorAt(1, pageBottom());
    painter.fillRect(rect, gradient);
}

QColor sheetBackground()
{
    return QColor::fromRgbF(0.09f, 0.09f, 0.12f);
}

void paintCard(QPainter& painter, const QRectF& rect, double cornerRadius, const QColor& fill, const QColor& border,
    double borderWidth)
{
    // save and restore leave the caller's pen, brush and render hints as they were once the card
    // is drawn.
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(fill);
    painter.drawPath(continuousRoundedRect(rect, cornerRadius));
    if (borderWidth > 0) {
        // Insetting by half the pen width keeps the stroke inside rect: with the default 0.5 the
        // path shrinks by 0.25 on each side and its radius by 0.25. A zero or negative width skips
        // the border.
        const double inset = borderWidth / 2;
        painter.setBrush(Qt::NoBrush);
        painter.setPen(QPen(border, borderWidth));
        painter.drawPath(continuousRoundedRect(rect.adjusted(inset, inset, -inset, -inset), cornerRadius - inset));
    }
    painter.restore();
}

}
