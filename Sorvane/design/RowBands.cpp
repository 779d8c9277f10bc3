#include "design/RowBands.h"

#include <QPainter>
#include <algorithm>

void RowBands::paint(QPainter& painter, const QRegion& region, const std::function<void()>& draw, int rows)
{
    const QTransform device = painter.deviceTransform();
    // Bands are cut on whole device rows; a turned or sheared painter cannot be cut that way.
    if (device.type() > QTransform::TxScale || !device.isInvertible()) {
        painter.save();
        painter.setClipRegion(region, Qt::IntersectClip);
        draw();
        painter.restore();
        return;
    }
    const QTransform logical = device.inverted();
    rows = std::max(1, rows);
    for (const QRect& rect : region) {
        const QRect pixels = device.mapRect(QRectF(rect)).toAlignedRect();
        for (int top = pixels.top(); top <= pixels.bottom(); top += rows) {
            const QRect band(pixels.left(), top, pixels.width(), std::min(rows, pixels.bottom() + 1 - top));
            // The band back in logical coordinates, clipped to the rectangle itself so that partly
            // covered device pixels at its edges are not painted by two neighbours.
            const QRectF clip = logical.mapRect(QRectF(band)) & QRectF(rect);
            if (clip.isEmpty())
                continue;
            painter.save();
            painter.setClipRect(clip, Qt::IntersectClip);
            draw();
            painter.restore();
        }
    }
}
