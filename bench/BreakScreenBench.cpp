#include "app/AppState.h"
#include "design/Environment.h"
#include "design/ProgressRing.h"
#include "recovery/AmbientFrameClock.h"
#include "recovery/CountdownView.h"
#include "recovery/RecoverySessionView.h"
#include "support/AppStateRig.h"

#include "OffscreenPaint.h"

#include <QApplication>
#include <QVBoxLayout>
#include <benchmark/benchmark.h>

namespace {

// A break screen in the popover with ambient motion on, as the user watches it.
struct BreakScreen {
    explicit BreakScreen(RecoveryType type)
    {
        rig.start().startRecovery(type);
        Environment::setAmbientAnimationsEnabled(&host, true);
        Environment::setReduceMotionOverride(&host, false);
        auto* layout = new QVBoxLayout(&host);
        layout->setContentsMargins(0, 0, 0, 0);
        view = new RecoverySessionView(*rig.state, RecoverySessionLayout::popover());
        layout->addWidget(view);
        host.show();
        QApplication::processEvents();
        target = OffscreenPaint::target(view->size());
    }

    AppStateRig rig;
    QWidget host;
    RecoverySessionView* view { nullptr };
    QImage target;
};

}

// One ambient frame at 2x: what the orb's and the countdown glow's pulse repaint together, on the
// shared frame clock (AmbientFrameClock::framesPerSecond frames a second while the screen shows).
static void BM_BreakScreenAmbientFrame(benchmark::State& state)
{
    BreakScreen screen(static_cast<RecoveryType>(state.range(0)));
    const QRegion dirty(screen.view->ambientFrameRect());
    for (auto _ : state) {
        // The pulses sample the time on the frame tick; the paint follows.
        emit AmbientFrameClock::shared().frame();
        OffscreenPaint::render(*screen.view, screen.target, dirty);
    }
    state.counters["fps"] = AmbientFrameClock::framesPerSecond;
}
BENCHMARK(BM_BreakScreenAmbientFrame)->Arg(int(RecoveryType::walk))->Arg(int(RecoveryType::breathe));

// One frame of the ring's glide after a tick (it eases to the new progress over 0.9 s).
static void BM_BreakScreenRingGlideFrame(benchmark::State& state)
{
    BreakScreen screen(RecoveryType::walk);
    QWidget* ring = screen.view->countdown()->ring();
    const QRegion dirty(QRect(ring->mapTo(screen.view, QPoint(0, 0)), ring->size()));
    for (auto _ : state)
        OffscreenPaint::render(*screen.view, screen.target, dirty);
}
BENCHMARK(BM_BreakScreenRingGlideFrame);

// The whole screen at 2x, as it is painted when it appears or the countdown ticks.
static void BM_BreakScreenFullPaint(benchmark::State& state)
{
    BreakScreen screen(RecoveryType::stretch);
    for (auto _ : state)
        OffscreenPaint::render(*screen.view, screen.target);
}
BENCHMARK(BM_BreakScreenFullPaint);

int main(int argc, char** argv)
{
    return OffscreenPaint::run(argc, argv);
}
