#pragma once

#include <QRegion>
#include <functional>

class QPainter;

// Qt's raster engine hands a fill of about a hundred spans or more (a gradient, a smoothly scaled
// image, anything under a clip of several rectangles) to its pool of worker threads, one share per
// 64 spans, and waits for them. For the small repaints of a slow animation that costs more than the
// drawing: every frame wakes the whole pool. Painting the same drawing in bands a few dozen device
// rows high, each under a plain rectangular clip, keeps every fill on the calling thread and leaves
// the pixels exactly as one pass would paint them.
namespace RowBands {

// Device rows per band: below the span count at which the engine splits a fill of images and
// gradients, one span a row.
constexpr int rowsPerBand = 48;
// For antialiased outlines (rings, strokes), whose every row holds several spans at their edges.
constexpr int rowsPerOutlineBand = 8;

// Calls draw once per band of the region (in the painter's logical coordinates), the painter
// clipped to that band; the painter's state is restored after each call.
void paint(QPainter& painter, const QRegion& region, const std::function<void()>& draw, int rows = rowsPerBand);

}
