#pragma once

#include <QColor>
#include <QPainterPath>
#include <QPointF>

class QImage;
class QPainter;

// Gaussian blur and the shadows and glows built on it. Radii are in logical points and are taken
// as the Gaussian's standard deviation; images are blurred in device pixels.
namespace Blur {

// Blurs a premultiplied ARGB32 image in place (three box passes per axis, which is within a few
// per cent of a true Gaussian and linear in the radius).
void gaussianBlur(QImage& image, double sigmaInPixels);

// How far a blur of this radius visibly spreads beyond the shape, in the same units.
double spread(double radius);

// Draws the path's silhouette in color, blurred by radius and moved by offset, under whatever the
// painter draws next. The painter's transform and device pixel ratio are honoured.
void drawShadow(
    QPainter& painter, const QPainterPath& path, const QColor& color, double radius, QPointF offset = QPointF());

// A glow is a shadow without offset, usually in the shape's own colour.
inline void drawGlow(QPainter& painter, const QPainterPath& path, const QColor& color, double radius)
{
    drawShadow(painter, path, color, radius);
}

}
