#pragma once

#include <QColor>
#include <QImage>
#include <QPainterPath>
#include <QPointF>
#include <array>

class QPainter;

// Gaussian blur and the shadows and glows built on it. Radii are in logical points and are taken
// as the Gaussian's standard deviation; images are blurred in device pixels.
namespace Blur {

// The widths of the three box passes that approximate a Gaussian of this deviation (in pixels).
std::array<int, 3> boxSizes(double sigmaInPixels);

// Blurs a premultiplied ARGB32 image in place (three box passes per axis, which is within a few
// per cent of a true Gaussian and linear in the radius).
void gaussianBlur(QImage& image, double sigmaInPixels);

// A transparent premultiplied ARGB32 image for drawing that is blurred and composited before the
// object goes, on memory kept for the next one: fresh pages cost more than the drawing on them.
// The image must not outlive the object; layers above a few megabytes are not kept.
class Scratch {
public:
    explicit Scratch(QSize size);
    ~Scratch();
    Scratch(const Scratch&) = delete;
    Scratch& operator=(const Scratch&) = delete;

    QImage& image() { return m_image; }

private:
    QImage m_image;
};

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
