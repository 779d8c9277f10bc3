#include "menubar/MenuBarPopoverPanel.h"
#include "menubar/MenuBarRootView.h"
#include "menubar/PopoverHost.h"
#include "settings/SettingsServices.h"
#include "support/AppStateRig.h"
#include "support/FakePermissionsServices.h"

#include "OffscreenPaint.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QScreen>
#include <benchmark/benchmark.h>
#include <memory>
#include <valgrind/callgrind.h>

namespace {

void drainEvents()
{
    for (int pass = 0; pass < 4; ++pass)
        QCoreApplication::processEvents();
}

// The popover as the program builds it: the real tabs, the first-run screen done, the tray icon at
// the top-right of the screen.
struct Popover {
    Popover()
    {
        rig.start();
        host = std::make_unique<PopoverHost>(*rig.state, rig.clock, &scheduler,
            PopoverContentFactory::standard(*rig.state, [] { return SettingsServices {}; }));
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

// Notes when the panel's content gets painted through the window system's paint path.
class FrameWatch final : public QObject {
public:
    bool painted { false };

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            painted = true;
        return false;
    }
};

// Runs the event loop until the panel's content has been painted into its window (the root view is
// painted first and its children in the same pass, which returns before processEvents() does), at
// most a second; whether it was.
bool waitForFrame(FrameWatch& watch)
{
    QElapsedTimer waited;
    waited.start();
    while (!watch.painted && waited.elapsed() < 1000)
        QCoreApplication::processEvents();
    return watch.painted;
}

}

// From the tray click to the first painted frame of the prewarmed popover, opened again and again
// (the goal is under 16 ms): the click's own work, then the event loop as the program runs it until
// the panel's content has been painted into its window, at the screen's pixel ratio.
static void BM_OpenPrewarmedPopover(benchmark::State& state)
{
    Popover popover;
    popover.host->prewarm();
    drainEvents();
    FrameWatch watch;
    popover.host->rootView()->installEventFilter(&watch);
    int64_t unpainted = 0;
    for (auto _ : state) {
        watch.painted = false;
        popover.host->handleStatusItemClick();
        const bool painted = waitForFrame(watch);
        state.PauseTiming();
        unpainted += painted ? 0 : 1;
        if (!popover.host->isShown())
            state.SkipWithError("the click did not open the popover");
        popover.host->close();
        drainEvents();
        state.ResumeTiming();
    }
    state.counters["devicePixelRatio"] = popover.host->panel()->devicePixelRatioF();
    if (unpainted > 0)
        state.SkipWithError("an opening painted no frame within a second");
}
BENCHMARK(BM_OpenPrewarmedPopover)->Unit(benchmark::kMillisecond);

// The same for the first click after the prewarm at launch, in a fresh popover each time.
static void BM_FirstOpenAfterPrewarm(benchmark::State& state)
{
    int64_t unpainted = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto popover = std::make_unique<Popover>();
        popover->host->prewarm();
        drainEvents();
        FrameWatch watch;
        popover->host->rootView()->installEventFilter(&watch);
        state.ResumeTiming();
        popover->host->handleStatusItemClick();
        const bool painted = waitForFrame(watch);
        state.PauseTiming();
        unpainted += painted ? 0 : 1;
        if (!popover->host->isShown())
            state.SkipWithError("the click did not open the popover");
        popover.reset();
        state.ResumeTiming();
    }
    if (unpainted > 0)
        state.SkipWithError("an opening painted no frame within a second");
}
BENCHMARK(BM_FirstOpenAfterPrewarm)->Unit(benchmark::kMillisecond)->Iterations(20);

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
    // One offscreen 1920 x 1080 screen at pixel ratio 2, the dearer case.
    return OffscreenPaint::run(argc, argv, 2.0);
}
