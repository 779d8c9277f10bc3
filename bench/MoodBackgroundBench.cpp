#include "design/FocusGrainTexture.h"
#include "design/Palette.h"
#include "design/SorvaneBackgroundRenderer.h"

#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <benchmark/benchmark.h>

namespace {

SorvaneBackgroundRenderer::Frame heroFrame()
{
    // The prompt hero's backdrop: still sunrise with the amber accent.
    SorvaneBackgroundRenderer::Frame frame;
    frame.mood = FocusMood::sunrise;
    frame.tokens = resolvedTokens(FocusMood::sunrise, Palette::fatigued(), std::nullopt);
    frame.size = QSizeF(620, 480);
    return frame;
}

QImage target(double devicePixelRatio)
{
    QImage image(int(620 * devicePixelRatio), int(480 * devicePixelRatio), QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(devicePixelRatio);
    return image;
}

}

// A repaint of a still backdrop: everything comes from the caches.
static void BM_StillBackgroundRepaint(benchmark::State& state)
{
    const double dpr = double(state.range(0));
    SorvaneBackgroundRenderer renderer;
    QImage image = target(dpr);
    const auto frame = heroFrame();
    {
        QPainter warm(&image);
        renderer.paint(warm, frame);
    }
    for (auto _ : state) {
        QPainter painter(&image);
        renderer.paint(painter, frame);
    }
}
BENCHMARK(BM_StillBackgroundRepaint)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

// One frame of a breathing backdrop: the still layers come from the caches, the rings, waves and
// motion glow are drawn for the frame.
static void BM_AnimatedBackgroundFrame(benchmark::State& state)
{
    const double dpr = double(state.range(0));
    SorvaneBackgroundRenderer renderer;
    QImage image = target(dpr);
    auto frame = heroFrame();
    frame.showsMotionLayer = true;
    {
        QPainter warm(&image);
        renderer.paint(warm, frame);
    }
    int step = 0;
    for (auto _ : state) {
        ++step;
        frame.wavePhase = (step % 100) / 100.0;
        frame.glowPulse = (step % 35) / 35.0;
        frame.ringExpansion = (step % 80) / 80.0;
        QPainter painter(&image);
        renderer.paint(painter, frame);
    }
}
BENCHMARK(BM_AnimatedBackgroundFrame)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

// The first paint of a backdrop, with nothing cached but the grain tile.
static void BM_FirstBackgroundPaint(benchmark::State& state)
{
    const double dpr = double(state.range(0));
    QImage image = target(dpr);
    const auto frame = heroFrame();
    FocusGrainTexture::shared().image(2.5, 0xA5BB1EB0AE1E22F7ULL);
    for (auto _ : state) {
        SorvaneBackgroundRenderer renderer;
        QPainter painter(&image);
        renderer.paint(painter, frame);
    }
}
BENCHMARK(BM_FirstBackgroundPaint)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

// Rendering one grain tile (done once per step and seed).
static void BM_GrainTileRender(benchmark::State& state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(FocusGrainTexture::render(2.5, 0xA5BB1EB0AE1E22F7ULL));
}
BENCHMARK(BM_GrainTileRender)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
