#include "design/Blur.h"

#include <QImage>
#include <QPainter>
#include <algorithm>
#include <array>
#include <cmath>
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

// One box pass over a line of pixels with clamped (transparent) edges. Works on the four
// premultiplied channels at once.
void boxLine(const quint32* in, quint32* out, int length, int stride, int radius)
{
    if (radius <= 0) {
        for (int i = 0; i < length; ++i)
            out[i * stride] = in[i * stride];
        return;
    }
    const int window = 2 * radius + 1;
    std::array<qint64, 4> sum { 0, 0, 0, 0 };
    auto add = [&](int index, int sign) {
        if (index < 0 || index >= length)
            return;
        const quint32 p = in[index * stride];
        sum[0] += sign * static_cast<qint64>((p >> 24) & 0xff);
        sum[1] += sign * static_cast<qint64>((p >> 16) & 0xff);
        sum[2] += sign * static_cast<qint64>((p >> 8) & 0xff);
        sum[3] += sign * static_cast<qint64>(p & 0xff);
    };
    for (int i = -radius; i <= radius; ++i)
        add(i, 1);
    for (int i = 0; i < length; ++i) {
        auto channel
            = [&](int c) { return static_cast<quint32>((sum[static_cast<size_t>(c)] + window / 2) / window) & 0xff; };
        out[i * stride] = (channel(0) << 24) | (channel(1) << 16) | (channel(2) << 8) | channel(3);
        add(i - radius, -1);
        add(i + radius + 1, 1);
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
    const int stride = static_cast<int>(image.bytesPerLine() / 4);
    std::vector<quint32> scratch(static_cast<size_t>(stride) * static_cast<size_t>(height));
    auto* pixels = reinterpret_cast<quint32*>(image.bits());
    for (int box : boxesForGauss(sigmaInPixels)) {
        const int radius = (box - 1) / 2;
        for (int y = 0; y < height; ++y)
            boxLine(pixels + y * stride, scratch.data() + y * stride, width, 1, radius);
        for (int x = 0; x < width; ++x)
            boxLine(scratch.data() + x, pixels + x, height, stride, radius);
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

    QImage layer(pixelRect.size(), QImage::Format_ARGB32_Premultiplied);
    layer.fill(Qt::transparent);
    {
        QPainter p(&layer);
        p.setRenderHint(QPainter::Antialiasing);
        p.translate(-pixelRect.topLeft());
        p.setTransform(device, true);
        p.fillPath(moved, color);
    }
    gaussianBlur(layer, sigma);

    painter.save();
    // Layer pixels go back through logical coordinates (see PaintLayer::composite()).
    const QTransform layerTransform = device * QTransform::fromTranslate(-pixelRect.left(), -pixelRect.top());
    painter.setWorldTransform(layerTransform.inverted() * painter.worldTransform());
    painter.drawImage(QPointF(0, 0), layer);
    painter.restore();
}
