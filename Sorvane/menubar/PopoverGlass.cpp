#include "menubar/PopoverGlass.h"

#include "design/GlassSurface.h"

#include <QPainter>
#include <QPixmap>
#include <QPixmapCache>
#include <cmath>

namespace {

bool isWhole(double value)
{
    return std::abs(value - std::round(value)) < 1e-6;
}

}

void PopoverGlass::paint(QPainter& painter, const QRectF& rect, double cornerRadius, double tintOpacity)
{
    GlassSurface surface;
    surface.shape = Shape::roundedRect(cornerRadius);
    surface.tintOpacity = tintOpacity;
    const double ratio = painter.device() ? painter.device()->devicePixelRatioF() : 1.0;
    const QTransform& transform = painter.deviceTransform();
    // Only a plain shift to whole device pixels maps one to one onto a kept pixmap (the device's own
    // pixel ratio is applied past this transform); anything else is painted as is.
    const bool cacheable = transform.type() <= QTransform::TxTranslate && isWhole((transform.dx() + rect.x()) * ratio)
        && isWhole((transform.dy() + rect.y()) * ratio) && isWhole(rect.width() * ratio)
        && isWhole(rect.height() * ratio) && !rect.isEmpty() && painter.opacity() == 1.0
        && painter.compositionMode() == QPainter::CompositionMode_SourceOver;
    if (!cacheable) {
        surface.paint(painter, rect);
        return;
    }
    const QString key = QStringLiteral("sorvane.popoverGlass.%1x%2@%3.r%4.t%5")
                            .arg(rect.width())
                            .arg(rect.height())
                            .arg(ratio)
                            .arg(cornerRadius)
                            .arg(tintOpacity);
    // The hairline's antialiasing reaches a little past the outline; the margin keeps it.
    const QSizeF margin(1, 1);
    QPixmap pane;
    if (!QPixmapCache::find(key, &pane)) {
        const QSizeF size = rect.size() + 2 * margin;
        pane = QPixmap(QSize(int(std::lround(size.width() * ratio)), int(std::lround(size.height() * ratio))));
        pane.setDevicePixelRatio(ratio);
        pane.fill(Qt::transparent);
        QPainter panePainter(&pane);
        surface.paint(panePainter, QRectF(QPointF(margin.width(), margin.height()), rect.size()));
        panePainter.end();
        QPixmapCache::insert(key, pane);
    }
    painter.drawPixmap(rect.topLeft() - QPointF(margin.width(), margin.height()), pane);
}
