#include "design/AwarenessRing.h"
#include "design/Blur.h"
#include "design/Environment.h"
#include "design/GlassSurface.h"
#include "design/ManualAnimationTime.h"
#include "design/MenuBarSymbolImageCache.h"
#include "design/Palette.h"
#include "design/SymbolCatalog.h"

#include "OffscreenPaint.h"

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <benchmark/benchmark.h>

// The dot's glow is blurred on every pulse frame (15 per second while the popover shows).
static void BM_GaussianBlurGlowLayer(benchmark::State& state)
{
    QImage source(120, 120, QImage::Format_ARGB32_Premultiplied);
    source.fill(Qt::transparent);
    QPainter(&source).fillRect(QRect(50, 50, 20, 20), Qt::white);
    for (auto _ : state) {
        QImage image = source;
        image.detach();
        Blur::gaussianBlur(image, static_cast<double>(state.range(0)));
        benchmark::DoNotOptimize(image.constBits());
    }
}
BENCHMARK(BM_GaussianBlurGlowLayer)->Arg(2)->Arg(10)->Arg(32);

// Every card, row and chip paints glass; a popover tab holds a few dozen.
static void BM_GlassSurfacePaint(benchmark::State& state)
{
    QImage target = OffscreenPaint::target(QSize(320, 80));
    const GlassSurface surface { Shape::roundedRect(16), Palette::fresh(), 0.1 };
    for (auto _ : state) {
        QPainter painter(&target);
        surface.paint(painter, QRectF(0, 0, 320, 80));
    }
}
BENCHMARK(BM_GlassSurfacePaint);

// A pulse frame of the dashboard ring at 2x, 15 a second, its halo and glow included.
static void BM_AwarenessRingFrame(benchmark::State& state)
{
    ManualAnimationTime clock(1000.0, Date::fromReference(0));
    QWidget host;
    host.resize(240, 240);
    Environment::setTimeSource(&host, &clock);
    Environment::setAmbientAnimationsEnabled(&host, true);
    Environment::setReduceMotionOverride(&host, false);
    auto* ring = new AwarenessRing(0.7, Palette::overloaded(), 120, 6, CognitiveLoadLevel::overloaded, &host);
    ring->setGeometry(60, 60, 120, 120);
    host.show();
    QImage target = OffscreenPaint::target(host.size());
    for (auto _ : state) {
        clock.advance(1.0 / AwarenessRing::pulseFrameRate);
        target.fill(Qt::transparent);
        OffscreenPaint::render(host, target);
    }
}
BENCHMARK(BM_AwarenessRingFrame);

// Icons repaint with their view; after the first draw they come from the cache.
static void BM_SymbolImageCached(benchmark::State& state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(
            SymbolCatalog::image(QStringLiteral("figure.walk"), 18, SymbolWeight::medium, Palette::walk(), 2.0));
}
BENCHMARK(BM_SymbolImageCached);

static void BM_SymbolImageFirstRender(benchmark::State& state)
{
    int hue = 0;
    for (auto _ : state) {
        // A new colour each time misses the cache.
        const QColor color = QColor::fromRgb(static_cast<QRgb>(0xff000000U | static_cast<unsigned>(hue++)));
        benchmark::DoNotOptimize(
            SymbolCatalog::image(QStringLiteral("figure.run"), 20, SymbolWeight::bold, color, 2.0));
    }
}
BENCHMARK(BM_SymbolImageFirstRender);

static void BM_MenuBarSymbolHit(benchmark::State& state)
{
    MenuBarSymbolImageCache::image(QStringLiteral("circle.dotted"), 2.0);
    for (auto _ : state)
        benchmark::DoNotOptimize(MenuBarSymbolImageCache::image(QStringLiteral("circle.dotted"), 2.0));
}
BENCHMARK(BM_MenuBarSymbolHit);

int main(int argc, char** argv)
{
    return OffscreenPaint::run(argc, argv);
}
