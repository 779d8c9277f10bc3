#include "menubar/MenuBarPopoverPanel.h"
#include "menubar/MenuBarRootView.h"
#include "menubar/PopoverHost.h"
#include "support/AppStateRig.h"
#include "support/FakePermissionsServices.h"

#include <QApplication>
#include <QImage>
#include <QScreen>
#include <benchmark/benchmark.h>
#include <memory>

namespace {

void drainEvents()
{
    for (int pass = 0; pass < 4; ++pass)
        QCoreApplication::processEvents();
}

struct Popover {
    Popover()
    {
        rig.start();
        host = std::make_unique<PopoverHost>(*rig.state, rig.clock, &scheduler, PopoverContentFactory {});
        const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
        host->setAnchorProvider([screen]() -> std::optional<QRect> { return QRect(screen.right() - 60, 0, 24, 24); });
    }
    ~Popover()
    {
        host.reset();
        drainEvents();
    }
    AppStateRig rig;
    ManualDelayScheduler scheduler;
    std::unique_ptr<PopoverHost> host;
};

}

// From the tray click to the first painted frame of the prewarmed popover (the goal is under 16 ms).
static void BM_OpenPrewarmedPopover(benchmark::State& state)
{
    Popover popover;
    popover.host->prewarm();
    drainEvents();
    QImage frame(QSize(360, 544) * 2, QImage::Format_ARGB32_Premultiplied);
    frame.setDevicePixelRatio(2);
    for (auto _ : state) {
        popover.host->handleStatusItemClick();
        popover.host->panel()->render(&frame);
        state.PauseTiming();
        popover.host->close();
        drainEvents();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_OpenPrewarmedPopover)->Unit(benchmark::kMillisecond);

// What the prewarm adds to start-up: the panel built and every tab mounted once, off-screen (the goal
// is under 150 ms).
static void BM_PrewarmPopover(benchmark::State& state)
{
    for (auto _ : state) {
        state.PauseTiming();
        auto popover = std::make_unique<Popover>();
        state.ResumeTiming();
        popover->host->prewarm();
        drainEvents();
        state.PauseTiming();
        popover.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_PrewarmPopover)->Unit(benchmark::kMillisecond)->Iterations(5);

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
