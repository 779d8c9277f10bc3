#include "design/Blur.h"

#include <QImage>
#include <QPainter>
#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <vector>

namespace {

// Box sizes whose three passes approximate a Gaussian of the given deviation.
std::array<int, 3> boxesForGauss(double sigma)
{
    const int n = 3;
    const double wIdeal = std::sqrt((12.0 * sigma * sigma / n) + 1.0);
    int wl = static_cast<int>(std::floor(wIdeal));
    if (wl % 2 == 0)
        --wl;
    const int wu = wl + 2;
    const double mIdeal = (12.0 * sigma * sigma - n * wl * wl - 4.0 * n * wl - 3.0 * n) / (-4.0 * wl - 4.0);
    const int m = static_cast<int>(std::round(mIdeal));
    std::array<int, 3> sizes {};
    for (int i = 0; i < n; ++i)
        sizes[static_cast<size_t>(i)] = i < m ? wl : wu;
    return sizes;
}

// One box pass over a line of premultiplied pixels (four bytes each, `step` bytes apart), with
// transparent pixels beyond both ends. A sliding sum keeps it linear in the length.
void boxLine(const uchar* in, uchar* out, int length, int step, int radius)
{
    if (radius <= 0) {
        for (int i = 0; i < length; ++i)
            std::memcpy(out + i * step, in + i * step, 4);
        return;
    }
    const int window = 2 * radius + 1;
    // Division by the window as a fixed-point multiply; sums stay below 2^24 for any sane radius.
    const quint64 reciprocal = (quint64(1) << 32) / static_cast<quint64>(window);
    int sum[4] = { 0, 0, 0, 0 };
    for (int i = 0; i <= std::min(radius, length - 1); ++i) {
        const uchar* p = in + i * step;
        sum[0] += p[0];
        sum[1] += p[1];
        sum[2] += p[2];
        sum[3] += p[3];
    }
    for (int i = 0; i < length; ++i) {
        uchar* o = out + i * step;
        for (int c = 0; c < 4; ++c)
            o[c] = static_cast<uchar>((static_cast<quint64>(sum[c]) * reciprocal + (quint64(1) << 31)) >> 32);
        const int enter = i + radius + 1;
        if (enter < length) {
            const uchar* p = in + enter * step;
            sum[0] += p[0];
            sum[1] += p[1];
            sum[2] += p[2];
            sum[3] += p[3];
        }
        const int leave = i - radius;
        if (leave >= 0) {
            const uchar* p = in + leave * step;
            sum[0] -= p[0];
            sum[1] -= p[1];
            sum[2] -= p[2];
            sum[3] -= p[3];
        }
    }
}

// One box pass down every column at once: a sliding sum per byte of a row, swept from the top row
// to the bottom, so the memory is read row by row. The same sums and rounding as boxLine().
void boxColumns(
    const uchar* in, uchar* out, int width, int height, qsizetype stride, int radius, std::vector<quint32>& sums)
{
    const size_t bytes = size_t(width) * 4;
    if (radius <= 0) {
        for (int y = 0; y < height; ++y)
            std::memcpy(out + y * stride, in + y * stride, bytes);
        return;
    }
    const quint64 reciprocal = (quint64(1) << 32) / static_cast<quint64>(2 * radius + 1);
    sums.assign(bytes, 0);
    quint32* sum = sums.data();
    for (int y = 0; y <= std::min(radius, height - 1); ++y) {
        const uchar* row = in + y * stride;
        for (size_t i = 0; i < bytes; ++i)
            sum[i] += row[i];
    }
    for (int y = 0; y < height; ++y) {
        uchar* o = out + y * stride;
        for (size_t i = 0; i < bytes; ++i)
            o[i] = static_cast<uchar>((static_cast<quint64>(sum[i]) * reciprocal + (quint64(1) << 31)) >> 32);
        const int enter = y + radius + 1;
        if (enter < height) {
            const uchar* row = in + enter * stride;
            for (size_t i = 0; i < bytes; ++i)
                sum[i] += row[i];
        }
        const int leave = y - radius;
        if (leave >= 0) {
            const uchar* row = in + leave * stride;
            for (size_t i = 0; i < bytes; ++i)
                sum[i] -= row[i];
        }
    }
}

}

void Blur::gaussianBlur(QImage& image, double sigmaInPixels)
{
    if (image.isNull() || !(sigmaInPixels > 0.0))
        return;
    if (image.format() != QImage::Format_ARGB32_Premultiplied)
        image.convertTo(QImage::Format_ARGB32_Premultiplied);
    const int width = image.width();
    const int height = image.height();
    const qsizetype stride = image.bytesPerLine();
    std::vector<uchar> scratch(static_cast<size_t>(stride) * static_cast<size_t>(height));
    std::vector<quint32> sums;
    uchar* pixels = image.bits();
    for (int box : boxesForGauss(sigmaInPixels)) {
        const int radius = (box - 1) / 2;
        for (int y = 0; y < height; ++y)
            boxLine(pixels + y * stride, scratch.data() + y * stride, width, 4, radius);
        boxColumns(scratch.data(), pixels, width, height, stride, radius, sums);
    }
}

double Blur::spread(double radius)
{
    return std::ceil(std::max(0.0, radius) * 3.0);
}

void Blur::drawShadow(QPainter& painter, const QPainterPath& path, const QColor& color, double radius, QPointF offset)
{
    if (path.isEmpty() || color.alpha() == 0)
        return;
    const QTransform device = painter.deviceTransform();
    // Scale of logical points to device pixels along the path (uniform scales and rotations).
    const double scale = std::sqrt(std::abs(device.determinant()));
    const double sigma = std::max(0.0, radius) * scale;
    const double margin = std::ceil(sigma * 3.0) + 1.0;

    const QPainterPath moved = path.translated(offset);
    const QRectF deviceBounds = device.map(moved).boundingRect().adjusted(-margin, -margin, margin, margin);
    const QRect pixelRect = deviceBounds.toAlignedRect();
    if (pixelRect.isEmpty() || pixelRect.width() > 8192 || pixelRect.height() > 8192)
        return;

    // A wide blur loses nothing when computed at a lower resolution and scaled back up, and costs
    // the square of the factor less.
    const int reduction = std::clamp(static_cast<int>(sigma / 3.0), 1, 8);
    const QSize layerSize(
        (pixelRect.width() + reduction - 1) / reduction, (pixelRect.height() + reduction - 1) / reduction);
    // Device pixels of the shadow to layer pixels.
    const QTransform toLayer = QTransform::fromTranslate(-pixelRect.left(), -pixelRect.top())
        * QTransform::fromScale(1.0 / reduction, 1.0 / reduction);

    QImage layer(layerSize, QImage::Format_ARGB32_Premultiplied);
    layer.fill(Qt::transparent);
    {
        QPainter p(&layer);
        p.setRenderHint(QPainter::Antialiasing);
        p.setTransform(device * toLayer);
        p.fillPath(moved, color);
    }
    gaussianBlur(layer, sigma / reduction);

    painter.save();
    // Layer pixels go back through logical coordinates (see PaintLayer::composite()).
    const QTransform layerTransform = device * toLayer;
    painter.setWorldTransform(layerTransform.inverted() * painter.worldTransform());
    painter.setRenderHint(QPainter::SmoothPixmapTransform, reduction > 1);
    painter.drawImage(QPointF(0, 0), layer);
    painter.restore();
}
