/*
 * Checks that AppState announces each published property exactly once per real change and stays
 * silent otherwise, and that values derived from time or failures are published at the right step.
 * Each test starts an AppStateRig, drives it with rig ticks or direct AppState calls, and counts
 * notify signals with QSignalSpy. The first test uses PropertySpies, which finds every property
 * AppState itself declares and watches each notify signal; after each scripted step, expectExactly
 * compares and clears all spies, so every count covers one step only. The tooltip test carries
 * state from one section to the next: a running break, then a pause, then a focus session.
 */
#include "support/AppPrinters.h"
#include "support/AppStateRig.h"
#include "support/DatePrinter.h"

#include <QMetaProperty>
#include <QSignalSpy>
#include <gtest/gtest.h>
#include <map>
#include <set>

namespace {

// One spy per published property, found through the meta-object so that a property added later is
// watched too.
class PropertySpies {
public:
    // Builds the spies from AppState's meta-object, so a property added later is watched and the
    // fixed total in the first test no longer matches.
    explicit PropertySpies(AppState& state)
    {
        const QMetaObject* meta = state.metaObject();
        // Starting at propertyOffset skips properties inherited from QObject, such as objectName,
        // so only AppState's own are counted.
        for (int i = meta->propertyOffset(); i < meta->propertyCount(); ++i) {
            const QMetaProperty property = meta->property(i);
            // A property without a notify signal fails here; its spy would watch an invalid signal
            // and could never count a change.
            EXPECT_TRUE(property.hasNotifySignal()) << property.name();
            // Keyed by property name so that expectExactly can match the plain strings listed in a
            // step.
            m_spies.emplace(property.name(), std::make_unique<QSignalSpy>(&state, property.notifySignal()));
        }
    }

    int count() const { return int(m_spies.size()); }

    // Every property named has announced exactly one change since the last check, every other none.
    void expectExactly(const std::set<std::string>& changed)
    {
        for (auto& [name, spy] : m_spies) {
            // The set holds each name at most once, so an expected property must fire exactly
            // once: two emissions in one step fail as surely as none.
            EXPECT_EQ(spy->count(), changed.count(name) ? 1 : 0) << name;
            // Clearing makes the next step count from zero; without it, counts from earlier steps
            // would pile up.
            spy->clear();
        }
        // A misspelt name in a step is never visited by the loop above and would pass silently;
        // this check makes it fail.
        for (const std::string& name : changed)
            EXPECT_TRUE(m_spies.count(name)) << "no such property: " << name;
    }

private:
    std::map<std::string, std::unique_ptr<QSignalSpy>> m_spies;
};

RecoveryPrompt samplePrompt()
{
    // A fresh UUID on each call makes every sample prompt differ from any prompt seen before.
    return RecoveryPrompt { QUuid::createUuid(), RecoveryTriggerLevel::light, QStringLiteral("Stretch"),
        QStringLiteral("Unfold."), RecoveryType::stretch, 120, {}, std::nullopt };
}

}

TEST(AppStatePublishingTest, EveryPropertyAnnouncesExactlyOncePerRealChange)
{
    AppStateRig rig;
    AppState& state = rig.start();
    // Leaving, then ticking once, lets the first evaluation publish before any spy exists, so
    // those emissions are not counted.
    rig.leave();
    rig.tick(); // settles the first evaluation
    PropertySpies spies(state);
    // Pins the number of watched properties, so a new property fails here until its count is
    // updated.
    EXPECT_EQ(spies.count(), 33);

    struct Step {
        const char* name;
        std::function<void()> action;
        std::set<std::string> changed;
    };
    // 1800 seconds is the 30 minutes named in the pause step.
    const Date until = rig.clock.now() + 1800;
    // Steps run in order, and each expectation depends on what the earlier steps left: "resume
    // again" is silent only because "resume" already cleared the pause.
    const Step steps[] = {
        { "an unchanged tick", [&] { rig.tick(); }, {} },
        { "pause for 30 minutes", [&] { state.pauseMonitoring(until, false); },
            { "isMonitoringPaused", "monitoringPausedUntil" } },
        { "first paused tick", [&] { rig.tick(); }, { "dashboardMoment", "dashboardTitle", "dashboardSubtitle" } },
        { "second paused tick", [&] { rig.tick(); }, {} },
        { "pause again until resumed", [&] { state.pauseMonitoring(std::nullopt, false); },
            { "monitoringPausedUntil" } },
        { "resume", [&] { state.resumeMonitoring(); }, { "isMonitoringPaused" } },
        { "resume again", [&] { state.resumeMonitoring(); }, {} },
        { "first tick after resuming", [&] { rig.tick(); },
            { "dashboardMoment", "dashboardTitle", "dashboardSubtitle" } },
        { "a prompt opens",
            [&] {
                // The prompt is placed on the recovery service directly; AppState announces it
                // only once syncRecoveryState copies it over.
                state.recoveryService().activePrompt = samplePrompt();
                state.syncRecoveryState();
            },
            { "activePrompt" } },
        { "sync without change", [&] { state.syncRecoveryState(); }, {} },
        { "the prompt is accepted", [&] { state.acceptPrompt(); }, { "activePrompt", "activeRecovery" } },
        { "the break ends early",
            [&] {
                state.recoveryService().activeRecovery->remaining = 0;
                state.endRecovery(false);
            },
            { "activeRecovery", "breaksTaken", "showReflectionPrompt", "lastCompletedRecoveryType" } },
        { "repeated save failures", [&] { state.reportPersistenceFailure(); }, { "persistenceErrorMessage" } },
        { "and once more", [&] { state.reportPersistenceFailure(); }, {} },
        { "same personality", [&] { state.setPersonality(state.personality()); }, {} },
        { "new personality", [&] { state.setPersonality(MessagePersonality::scientist); }, { "personality" } },
        { "thank-you sheet", [&] { state.setShowSupportThankYou(true); }, { "showSupportThankYou" } },
        { "alert switch off", [&] { state.setCriticalAlertSoundEnabled(false); }, { "criticalAlertSoundEnabled" } },
        { "monitoring source", [&] { state.setIsGlobalMonitoringActive(true); }, { "isGlobalMonitoringActive" } },
    };
    for (const Step& step : steps) {
        // Labels any failure inside the step with the step's name.
        SCOPED_TRACE(step.name);
        step.action();
        spies.expectExactly(step.changed);
    }
}

TEST(AppStatePublishingTest, SessionDurationIsPublishedOncePerWholeSecond)
{
    AppStateRig rig;
    AppState& state = rig.start();
    rig.work();
    rig.tick();
    rig.tick(10);
    // Attached only after the session has run for 10 seconds, so earlier announcements are not
    // counted.
    QSignalSpy duration(&state, &AppState::currentSessionDurationChanged);
    rig.tick(0.4);
    rig.tick(0.4);
    // 10 + 0.4 + 0.4 = 10.8 s is still within second 10, so nothing is announced, and the
    // published value stays at 10.
    EXPECT_EQ(duration.count(), 0);
    EXPECT_EQ(state.currentSessionDuration(), 10);
    rig.tick(0.4);
    // The third tick reaches 11.2 s and crosses into second 11, giving one announcement; the
    // published value then carries the fraction.
    EXPECT_EQ(duration.count(), 1);
    EXPECT_NEAR(state.currentSessionDuration(), 11.2, 1e-5);
}

TEST(AppStatePublishingTest, ThreeFailedSavesPublishTheWarningOnce)
{
    AppStateRig rig;
    AppState& state = rig.start();
    QSignalSpy warning(&state, &AppState::persistenceErrorMessageChanged);
    rig.store.setWritesFail(true);
    state.recordDailySummary();
    state.recordDailySummary();
    // Two failed writes stay below the warning threshold, so no message and no signal.
    EXPECT_EQ(warning.count(), 0);
    EXPECT_FALSE(state.persistenceErrorMessage());
    for (int i = 0; i < 4; ++i)
        state.recordDailySummary();
    // Four more failures (six in total) still give one signal, because the message does not change
    // once it is shown.
    EXPECT_EQ(warning.count(), 1);
    EXPECT_EQ(state.persistenceErrorMessage(),
        QStringLiteral("Sorvane couldn't save recent activity locally — check available disk space."));
    // Writes are restored before the rig is destroyed.
    rig.store.setWritesFail(false);
}

TEST(AppStatePublishingTest, TooltipPrecedenceAndTexts)
{
    AppStateRig rig;
    AppState& state = rig.start();

    // A running walk with 599.7 s left.
    state.recoveryService().startRecovery(RecoveryType::walk, 599.7, false);
    state.syncRecoveryState();
    // With 599.7 s left, the tooltip state keeps whole seconds only, 599, which the text shows as
    // 9:59.
    EXPECT_EQ(state.menuBarTooltipState(), MenuBarTooltipState::recovery(RecoveryType::walk, 599));
    state.updateMenuBarTooltip();
    EXPECT_EQ(state.menuBarPresentation().tooltip(), QStringLiteral("Walk — 9:59"));
    EXPECT_EQ(state.menuBarPresentation().recoveryType(), RecoveryType::walk);

    // A pause wins over the running break.
    state.pauseMonitoring(std::nullopt, false);
    EXPECT_EQ(state.menuBarPresentation().tooltip(), QStringLiteral("Sorvane — monitoring paused"));
    state.resumeMonitoring();
    // Removing the break on the service and syncing leaves no recovery, so the tooltip falls back
    // to the load level text and carries no recovery type.
    state.recoveryService().activeRecovery.reset();
    state.syncRecoveryState();
    state.updateMenuBarTooltip();
    EXPECT_EQ(state.menuBarPresentation().tooltip(), QStringLiteral("Sorvane — Fresh"));
    EXPECT_FALSE(state.menuBarPresentation().recoveryType());

    // An active session shows its length; a warming-up one shows the level.
    rig.work();
    // A zero foreground time keeps the session warming up, where the tooltip shows the current
    // load level.
    rig.monitor->current.workAppForegroundDuration = 0;
    rig.tick();
    ASSERT_EQ(state.sessionState(), FocusSessionState::warmingUp);
    EXPECT_EQ(state.menuBarTooltipState(), MenuBarTooltipState::idle(state.cognitiveLoad().level));
    rig.monitor->current.workAppForegroundDuration = 600;
    rig.tick();
    rig.tick(59);
    // 59 seconds into the session is shown as "<1m".
    EXPECT_EQ(state.menuBarPresentation().tooltip(), QStringLiteral("Focus session: <1m"));
    rig.tick(3725 - 59);
    // 59 + 3666 = 3725 s, which is 1 h 2 min 5 s; the seconds are dropped in the text.
    EXPECT_EQ(state.menuBarPresentation().tooltip(), QStringLiteral("Focus session: 1h 2m"));

    // Within the same whole second the cached text is reused; the next second makes a new one.
    ASSERT_TRUE(state.menuBarTooltipCache());
    // Swaps in a marker text under the same cached state, so the tests can see whether the next
    // tick reuses or rebuilds the text.
    state.setMenuBarTooltipCache({ state.menuBarTooltipCache()->state, QStringLiteral("cached") });
    rig.tick(0.5);
    // 3725.5 s falls in the same whole second as the cached state, so the marker stays.
    EXPECT_EQ(state.menuBarPresentation().tooltip(), QStringLiteral("cached"));
    rig.tick(0.5);
    // At 3726 s the state changes to focus(3726) and the text is built again.
    EXPECT_EQ(state.menuBarPresentation().tooltip(), QStringLiteral("Focus session: 1h 2m"));
    EXPECT_EQ(state.menuBarTooltipState(), MenuBarTooltipState::focus(3726));
}
