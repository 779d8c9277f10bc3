#include "design/RowBands.h"

#include <QConicalGradient>
#include <QDir>
#include <QFile>
#include <QLinearGradient>
#include <QPainter>
#include <QRadialGradient>
#include <QThread>
#include <functional>
#include <gtest/gtest.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace {

using Drawing = std::function<void(QPainter&)>;

const QSize canvas(240, 200);

// A soft picture to scale, as the glows are.
QImage glowPicture()
{
    QImage image(120, 120, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    QRadialGradient glow(QPointF(60, 60), 60);
    glow.setColorAt(0, QColor::fromRgbF(0.9f, 1.0f, 0.0f, 0.6f));
    glow.setColorAt(1, Qt::transparent);
    painter.fillRect(image.rect(), glow);
    return image;
}

// What the animated screens repaint on every frame: page gradients, smoothly scaled glows, big
// antialiased strokes, an additive orb.
const std::vector<std::pair<const char*, Drawing>>& drawings()
{
    static const std::vector<std::pair<const char*, Drawing>> table {
        { "linear gradient",
            [](QPainter& p) {
                QLinearGradient page(QPointF(0, 0), QPointF(canvas.width(), canvas.height()));
                page.setColorAt(0, QColor::fromRgbF(0.07f, 0.08f, 0.13f));
                page.setColorAt(1, QColor::fromRgbF(0.04f, 0.05f, 0.09f));
                p.fillRect(QRect(QPoint(), canvas), page);
            } },
        { "smoothly scaled glow",
            [](QPainter& p) {
                static const QImage glow = glowPicture();
                p.setRenderHint(QPainter::SmoothPixmapTransform);
                p.setOpacity(0.45);
                p.translate(118.3, 97.6);
                p.scale(1.07, 1.07);
                p.drawImage(QPointF(-60, -60), glow);
            } },
        { "antialiased ring",
            [](QPainter& p) {
                p.setRenderHint(QPainter::Antialiasing);
                QConicalGradient sweep(QPointF(120, 100), 90);
                sweep.setColorAt(0, QColor::fromRgbF(0.28f, 0.8f, 0.66f, 0.4f));
                sweep.setColorAt(1, QColor::fromRgbF(0.28f, 0.8f, 0.66f));
                p.setPen(QPen(QBrush(sweep), 9, Qt::SolidLine, Qt::RoundCap));
                p.drawArc(QRectF(46.5, 26.5, 147, 147), 90 * 16, -300 * 16);
            } },
        { "additive orb",
            [](QPainter& p) {
                QRadialGradient orb(QPointF(120, 90), 150);
                orb.setColorAt(0, QColor::fromRgbF(0.28f, 0.8f, 0.66f, 0.18f));
                orb.setColorAt(1, QColor::fromRgbF(0.28f, 0.8f, 0.66f, 0.0f));
                p.setCompositionMode(QPainter::CompositionMode_Plus);
                p.fillRect(QRect(QPoint(), canvas), orb);
            } },
    };
    return table;
}

QImage background(double ratio)
{
    QImage image(canvas * ratio, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(ratio);
    image.fill(QColor::fromRgbF(0.05f, 0.06f, 0.09f));
    return image;
}

QImage paintOnce(double ratio, const QRegion& region, const Drawing& draw)
{
    QImage image = background(ratio);
    QPainter painter(&image);
    painter.setClipRegion(region);
    draw(painter);
    return image;
}

QImage paintInBands(double ratio, const QRegion& region, const Drawing& draw)
{
    QImage image = background(ratio);
    QPainter painter(&image);
    RowBands::paint(painter, region, [&] { draw(painter); });
    return image;
}

int largestDifference(const QImage& a, const QImage& b)
{
    int largest = 0;
    for (int y = 0; y < a.height(); ++y) {
        const auto* p = reinterpret_cast<const QRgb*>(a.constScanLine(y));
        const auto* q = reinterpret_cast<const QRgb*>(b.constScanLine(y));
        for (int x = 0; x < a.width(); ++x) {
            largest = std::max({ largest, std::abs(qRed(p[x]) - qRed(q[x])), std::abs(qGreen(p[x]) - qGreen(q[x])),
                std::abs(qBlue(p[x]) - qBlue(q[x])), std::abs(qAlpha(p[x]) - qAlpha(q[x])) });
        }
    }
    return largest;
}

// Voluntary context switches of every thread of this process but the calling one: each worker of
// the paint engine's pool blocks and wakes once for every share of a fill it is handed.
qint64 otherThreadsWakeUps()
{
    const QString self = QString::number(::syscall(SYS_gettid));
    const QDir tasks(QStringLiteral("/proc/self/task"));
    qint64 total = 0;
    for (const QString& task : tasks.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        if (task == self)
            continue;
        QFile status(tasks.filePath(task + QStringLiteral("/status")));
        if (!status.open(QIODevice::ReadOnly))
            continue;
        for (const QByteArray& line : status.readAll().split('\n')) {
            if (line.startsWith("voluntary_ctxt_switches:"))
                total += line.mid(24).trimmed().toLongLong();
        }
    }
    return total;
}

}

// Bands only cut the clip: every pixel comes out as one pass paints it, whole or in part of a
// region of several rectangles (what a repaint beside a child leaves), at 1x and 2x.
TEST(RowBandsTest, BandsPaintWhatOnePassPaints)
{
    const QRegion frame = QRegion(10, 8, 220, 180) - QRegion(50, 40, 120, 110);
    for (const auto& [name, draw] : drawings()) {
        for (double ratio : { 1.0, 2.0 }) {
            for (const QRegion& region : { QRegion(QRect(QPoint(), canvas)), frame }) {
                SCOPED_TRACE(testing::Message() << name << " at " << ratio << "x, " << region.rectCount() << " rects");
                EXPECT_EQ(largestDifference(paintInBands(ratio, region, draw), paintOnce(ratio, region, draw)), 0);
            }
        }
    }
}

// The point of the bands: a frame's fills stay on the painting thread. Painted in one pass, the
// same fills wake the paint engine's worker threads on every frame.
TEST(RowBandsTest, BandedFramesWakeNoOtherThread)
{
    const QRegion square(QRect(QPoint(20, 10), QSize(180, 180)));
    const qint64 beforeOnePass = otherThreadsWakeUps();
    for (int frame = 0; frame < 20; ++frame) {
        for (const auto& [name, draw] : drawings())
            paintOnce(2.0, square, draw);
    }
    const qint64 onePass = otherThreadsWakeUps() - beforeOnePass;
    if (onePass < 20)
        GTEST_SKIP() << "this Qt fills on the calling thread alone";

    // Workers that were just busy may still go to sleep once.
    QThread::msleep(100);
    const qint64 beforeBands = otherThreadsWakeUps();
    for (int frame = 0; frame < 20; ++frame) {
        for (const auto& [name, draw] : drawings()) {
            if (std::string_view(name) != "antialiased ring")
                paintInBands(2.0, square, draw);
        }
    }
    EXPECT_LE(otherThreadsWakeUps() - beforeBands, 2) << "one pass woke other threads " << onePass << " times";
}
