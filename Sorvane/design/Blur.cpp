#include "design/Blur.h"

#include <QImage>
#include <QPainter>
#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <vector>

std::array<int, 3> Blur::boxSizes(double sigma)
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

namespace {

// A run of equal pixels averages to itself wherever the box lies wholly inside it, so the passes
// below copy those stretches and only compute near their ends. Blurred layers are mostly empty or
// flat, which makes that most of the image. Beyond the edges the image counts as transparent.

// The rounded average of a box's sum, as a multiply: exact for any sum a window can hold.
struct BoxAverage {
    quint64 reciprocal;

    explicit BoxAverage(int window)
        : reciprocal((quint64(1) << 32) / static_cast<quint64>(window))
    {
    }
    uchar operator()(quint32 sum) const
    {
        return static_cast<uchar>((static_cast<quint64>(sum) * reciprocal + (quint64(1) << 31)) >> 32);
    }
};

// One box pass over `count` items of `bytes` bytes each, item i read at in + i * inStride and
// written at out + i * outStride. A row's pixels are items of four bytes; for the vertical pass an
// item is a strip of a row, so the memory is read row by row. `Fixed`, when not 0, is the item size known at compile
// time.
template<int Fixed>
void boxPass(const uchar* in, qsizetype inStride, uchar* out, qsizetype outStride, int count, int itemBytes, int radius,
    std::vector<quint32>& sums)
{
    const int bytes = Fixed != 0 ? Fixed : itemBytes;
    if (radius <= 0) {
        for (int i = 0; i < count; ++i)
            std::memcpy(out + i * outStride, in + i * inStride, size_t(bytes));
        return;
    }
    const auto item = [&](int i) { return in + i * inStride; };
    const auto same = [&](int a, int b) {
        if constexpr (Fixed == 4)
            return *reinterpret_cast<const quint32*>(item(a)) == *reinterpret_cast<const quint32*>(item(b));
        else
            return std::memcmp(item(a), item(b), size_t(bytes)) == 0;
    };
    const auto isEmpty = [&](int i) {
        const uchar* p = item(i);
        return std::all_of(p, p + bytes, [](uchar b) { return b == 0; });
    };
    const bool emptyBefore = isEmpty(0);
    const BoxAverage average(2 * radius + 1);
    sums.assign(size_t(bytes), 0);
    quint32* sum = sums.data();
    bool summed = false;
    // The run of items equal to the one at runStart ends before runEnd; a transparent run that
    // reaches the end goes on past it.
    int runStart = 0;
    int runEnd = 0;
    int i = 0;
    while (i < count) {
        const int first = std::max(i - radius, 0);
        if (first >= runEnd) {
            runStart = first;
            runEnd = first + 1;
            while (runEnd < count && same(runEnd, runStart))
                ++runEnd;
            if (runEnd == count && isEmpty(runStart))
                runEnd = count + 2 * radius + 2;
        }
        if ((i - radius >= 0 || emptyBefore) && runEnd > i + radius) {
            const int last = std::min(count - 1, runEnd - radius - 1);
            if constexpr (Fixed == 4) {
                quint32 value;
                std::memcpy(&value, item(runStart), 4);
                std::fill(reinterpret_cast<quint32*>(out) + i, reinterpret_cast<quint32*>(out) + last + 1, value);
            } else {
                for (int c = i; c <= last; ++c)
                    std::memcpy(out + c * outStride, item(runStart), size_t(bytes));
            }
            i = last + 1;
            summed = false;
            continue;
        }
        if (!summed) {
            std::fill(sum, sum + bytes, 0);
            for (int k = first; k <= std::min(i + radius, count - 1); ++k) {
                const uchar* p = item(k);
                for (int b = 0; b < bytes; ++b)
                    sum[b] += p[b];
            }
            summed = true;
        }
        uchar* o = out + i * outStride;
        for (int b = 0; b < bytes; ++b)
            o[b] = average(sum[b]);
        const int enter = i + radius + 1;
        if (enter < count) {
            const uchar* p = item(enter);
            for (int b = 0; b < bytes; ++b)
                sum[b] += p[b];
        }
        const int leave = i - radius;
        if (leave >= 0) {
            const uchar* p = item(leave);
            for (int b = 0; b < bytes; ++b)
                sum[b] -= p[b];
        }
        ++i;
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
    // Strips narrow enough for their sums to stay in the cache, wide enough to read whole lines.
    constexpr int strip = 32;
    // Each pass reads a copy of one row or strip and writes the image: a few kilobytes of scratch
    // rather than a second image, whose fresh pages cost more than the blur itself.
    std::vector<uchar> copy(std::max(size_t(width) * 4, size_t(height) * strip * 4));
    std::vector<quint32> sums;
    uchar* pixels = image.bits();
    for (int box : boxSizes(sigmaInPixels)) {
        const int radius = (box - 1) / 2;
        for (int y = 0; y < height; ++y) {
            uchar* row = pixels + y * stride;
            std::memcpy(copy.data(), row, size_t(width) * 4);
            boxPass<4>(copy.data(), 4, row, 4, width, 4, radius, sums);
        }
        for (int x = 0; x < width; x += strip) {
            const int bytes = std::min(strip, width - x) * 4;
            for (int y = 0; y < height; ++y)
                std::memcpy(copy.data() + y * bytes, pixels + y * stride + x * 4, size_t(bytes));
            boxPass<0>(copy.data(), bytes, pixels + x * 4, stride, height, bytes, radius, sums);
        }
    }
}

namespace {

// One buffer per nesting level: a layer's drawing may blur a layer of its own.
struct ScratchBuffers {
    std::vector<std::vector<uchar>> levels;
    size_t depth { 0 };
};

thread_local ScratchBuffers scratchBuffers;

constexpr size_t keptScratchBytes = 8 * 1024 * 1024;

}

Blur::Scratch::Scratch(QSize size)
{
    ScratchBuffers& buffers = scratchBuffers;
    if (buffers.levels.size() <= buffers.depth)
        buffers.levels.resize(buffers.depth + 1);
    std::vector<uchar>& buffer = buffers.levels[buffers.depth++];
    if (size.isEmpty())
        return;
    const size_t bytes = size_t(size.width()) * 4 * size_t(size.height());
    if (buffer.size() < bytes)
        buffer.resize(bytes);
    m_image = QImage(
        buffer.data(), size.width(), size.height(), qsizetype(size.width()) * 4, QImage::Format_ARGB32_Premultiplied);
    m_image.fill(Qt::transparent);
}

Blur::Scratch::~Scratch()
{
    m_image = QImage();
    ScratchBuffers& buffers = scratchBuffers;
    std::vector<uchar>& buffer = buffers.levels[--buffers.depth];
    if (buffer.size() > keptScratchBytes)
        std::vector<uchar>().swap(buffer);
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

    Scratch scratch(layerSize);
    QImage& layer = scratch.image();
    if (layer.isNull())
        return;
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
