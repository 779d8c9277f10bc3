#include "app/ActivityMonitorSampler.h"
#include "persistence/ModelContext.h"
#include "persistence/StoredFocusSession.h"
#include "sensing/ActivityMonitor.h"
#include "sensing/GlobalInputMonitor.h"
#include "support/AppStateRig.h"
#include "support/FakeInputEventSource.h"
#include "support/FakeSensingBackend.h"
#include "support/ManualMonotonicClock.h"

#include <QCoreApplication>
#include <gtest/gtest.h>

namespace {

// AppState on the real activity monitor, with a scripted desktop and input source.
class AppStateOnSensingTest : public testing::Test {
protected:
    AppStateOnSensingTest()
    {
        GlobalInputMonitor::resetSourceBackoff();
        auto activityMonitor = std::make_unique<ActivityMonitor>(backend, input, categories, rig.clock, monotonic);
        rig.useActivityMonitor(std::make_unique<ActivityMonitorSampler>(std::move(activityMonitor)));
    }
    // The monitor inside AppState refers to the fakes below, so AppState goes first.
    ~AppStateOnSensingTest() override { rig.state.reset(); }

    // One second of typing in front of the editor, then the tick the timer would run.
    void typeFor(int seconds)
    {
        for (int i = 0; i < seconds; ++i) {
            rig.clock.advance(1);
            input.deliver(InputEventKind::key, 3);
            QCoreApplication::sendPostedEvents();
            rig.state->tick();
        }
    }

    AppStateRig rig;
    ManualMonotonicClock monotonic { rig.clock };
    FakeInputEventSource input;
    FakeSensingBackend backend { rig.clock };
    FakeAppCategorySource categories;
};

}

TEST_F(AppStateOnSensingTest, AQuarterHourLockEndsTheSessionAndRestartsTheCycle)
{
    AppState& state = rig.start();
    EXPECT_TRUE(state.isGlobalMonitoringActive());
    backend.activate(QStringLiteral("com.microsoft.VSCode"), QStringLiteral("Code"));
    QCoreApplication::sendPostedEvents();
    typeFor(240);
    ASSERT_EQ(state.sessionState(), FocusSessionState::active);

    backend.lock();
    QCoreApplication::sendPostedEvents(); // the monitor asks for a tick at once
    EXPECT_EQ(state.sessionState(), FocusSessionState::idle);
    EXPECT_EQ(state.tickCadence(), AppState::TickCadence::dormant);
    for (int minute = 0; minute < 15; ++minute) {
        rig.clock.advance(60);
        state.tick();
    }
    backend.unlock();
    QCoreApplication::sendPostedEvents();

    EXPECT_EQ(state.recoveryService().lastBreakAt, rig.clock.now());
    EXPECT_EQ(state.postReturnModalGraceUntil(), rig.clock.now() + 540);
    auto sessions = rig.store.context().fetch<StoredFocusSession>();
    ASSERT_TRUE(sessions);
    ASSERT_FALSE(sessions->empty());
    EXPECT_TRUE(sessions->front()->endedAt);
}
