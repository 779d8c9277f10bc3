/*
 * Strokes a thin continuous rounded outline inside the widget's frame, as a transparent overlay
 * that passes clicks through.
 */
#include "recovery/RoundedHairline.h"

#include "design/Shape.h"

#include <QPainter>

RoundedHairline::RoundedHairline(double cornerRadius, const QColor& color, QWidget* parent)
    : QWidget(parent)
    , m_cornerRadius(cornerRadius)
    , m_color(color)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_TranslucentBackground);
}

void RoundedHairline::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // A stroke is centred on its path, so insetting by half the width keeps all of it inside the
    // widget, and the radius shrinks by the same amount to stay concentric.
    const double inset = lineWidth / 2;
    painter.strokePath(
        continuousRoundedRect(QRectF(rect()).adjusted(inset, inset, -inset, -inset), m_cornerRadius - inset),
        QPen(m_color, lineWidth));
}
