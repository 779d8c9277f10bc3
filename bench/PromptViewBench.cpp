#include "recovery/RecoveryPromptCard.h"
#include "recovery/RecoveryPromptHero.h"
#include "recovery/RecoveryTestPrompts.h"
#include "support/FakeMonitoredAppIconProvider.h"

#include "OffscreenPaint.h"

#include <QApplication>
#include <benchmark/benchmark.h>

// One full repaint of a prompt view at 2x, as a window shows it or a hover transition redraws it.
// The goal is under 8 ms per frame.
template<typename View> static void renderAt2x(benchmark::State& state, QSize size, RecoveryTriggerLevel level)
{
    FakeMonitoredAppIconProvider icons;
    View view(RecoveryTestPrompts::make(level), {}, {}, {}, nullptr, &icons);
    view.resize(size);
    view.show();
    QApplication::processEvents();
    QImage target = OffscreenPaint::target(size);
    for (auto _ : state) {
        target.fill(Qt::black);
        OffscreenPaint::render(view, target);
    }
}

static void BM_PromptCardRender2x(benchmark::State& state)
{
    renderAt2x<RecoveryPromptCard>(state, QSize(360, 216), RecoveryTriggerLevel::recommended);
}
BENCHMARK(BM_PromptCardRender2x)->Unit(benchmark::kMillisecond);

static void BM_PromptHeroRender2x(benchmark::State& state)
{
    renderAt2x<RecoveryPromptHero>(state, QSize(620, 480), RecoveryTriggerLevel::immersive);
}
BENCHMARK(BM_PromptHeroRender2x)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    return OffscreenPaint::run(argc, argv);
}
