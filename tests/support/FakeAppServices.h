/*
 * Each fake implements one service interface with public fields that the test reads and writes:
 * counters for calls without results, vectors or lists that keep the arguments in order, and plain
 * values that the overrides return. Passed-in callbacks are either stored for the test to invoke
 * later (the timer, the window presenter, the notification actions, the sampler's evaluation hook)
 * or run immediately inside the call. The fakes share no state; AppStateRig wires them into
 * AppState.
 */
#pragma once

#include "app/ActivitySampling.h"
#include "app/InterruptPresentation.h"
#include "services/InterruptSoundPlaying.h"
#include "app/InterruptWindowPresenting.h"
#include "app/MenuBarControlling.h"
#include "app/NotificationDelivering.h"
#include "services/TickTimer.h"
#include "model/RecoveryPrompt.h"
#include "services/AlertSoundPreviewing.h"
#include "services/ApplicationActivating.h"
#include "services/CalendarContextProviding.h"
#include "services/DockVisibilityProviding.h"
#include "services/InstalledAppChecking.h"
#include "services/LaunchAtLoginControlling.h"
#include "services/PermissionsManaging.h"
#include "services/UpdateChecking.h"
#include "services/WeatherContextProviding.h"

#include <QList>
#include <QSet>
#include <QString>
#include <optional>
#include <vector>

// Hand-driven stand-ins for the services AppState reaches through its seams. Each records what it was
// asked and answers what the test sets.

// Fires only when the test says so.
class FakeTickTimer final : public TickTimer {
public:
    struct Schedule {
        double interval;
        double tolerance;
    };

    void start(double interval, double tolerance, std::function<void()> onFire) override;
    void stop() override;
    // This turns true on start and false on stop, and fire() does nothing while it is false.
    bool isActive() const override { return m_active; }

    // Runs the firing callback once, as the timer would.
    void fire();

    std::vector<Schedule> schedules; // every start, in order
    int stopCount { 0 };

private:
    // Each start replaces it and stop clears it, so only the latest callback can fire.
    std::function<void()> m_onFire;
    bool m_active { false };
};

// Hands out the snapshot the test writes; sample() counts and applies an optional hook.
class FakeActivitySampler final : public ActivitySampling {
public:
    void start() override;
    void stop() override;
    void sample() override;
    // Returns `current` by reference, so code holding the reference sees the test's later edits.
    const ActivitySnapshot& snapshot() const override { return current; }
    bool isGlobalMonitoringActive() const override { return globalMonitoringActive; }
    void refreshInputMonitoring() override { ++refreshCount; }
    // Hands out the pending rest once: the exchange empties it, so a second call returns nullopt.
    std::optional<double> takePendingRestDuration() override { return std::exchange(pendingRest, std::nullopt); }
    // The callback is only stored; the test invokes onNeedsEvaluation itself when it wants it to
    // run.
    void setOnNeedsEvaluation(std::function<void()> callback) override { onNeedsEvaluation = std::move(callback); }

    ActivitySnapshot current;
    bool globalMonitoringActive { false };
    std::optional<double> pendingRest;
    std::function<void()> onNeedsEvaluation;
    // Runs inside every sample(), e.g. to move the snapshot along with the clock.
    std::function<void(ActivitySnapshot&)> onSample;
    bool isRunning { false };
    int startCount { 0 };
    int stopCount { 0 };
    int sampleCount { 0 };
    int refreshCount { 0 };
};

class FakeInterruptWindowPresenter final : public InterruptWindowPresenting {
public:
    // present() does not set `presenting`; the test sets it to say that a window is showing, and
    // dismiss() then clears it.
    bool isPresenting() const override { return presenting; }
    void present(const RecoveryPrompt& prompt, const InterruptPresentation& presentation, AppState& appState,
        std::function<void()> onSucceeded, std::function<void()> onFailed) override;
    void dismiss() override;

    struct Presentation {
        RecoveryPrompt prompt;
        InterruptPresentation presentation;
    };
    std::vector<Presentation> presented;
    // The callbacks of the latest present(); each call overwrites the earlier ones.
    std::function<void()> onSucceeded;
    std::function<void()> onFailed;
    bool presenting { false };
    int dismissCount { 0 };
    // Runs when a shown window closes through dismiss(), as the real window reports its closing.
    std::function<void()> onWindowClosed;
};

// One object serves both playing and previewing, and keeps the two kinds of calls in separate
// lists.
class FakeSoundPlayer final : public InterruptSoundPlaying, public AlertSoundPreviewing {
public:
    struct Played {
        CriticalAlertSound sound;
        double volume;
    };
    void play(CriticalAlertSound sound, double volume) override { played.push_back({ sound, volume }); }
    void preview(CriticalAlertSound sound, double volume) override { previewed.push_back({ sound, volume }); }

    std::vector<Played> played;
    std::vector<Played> previewed;
};

class FakeNotificationDeliverer final : public NotificationDelivering {
public:
    void refreshPermissionState(std::function<void()> completion) override;
    void deliverRecoveryPrompt(
        const RecoveryPrompt& prompt, bool criticalSoundEnabled, CriticalAlertSound sound, double volume) override;
    // Counts removals without touching `delivered`.
    void removeDeliveredRecoveryPrompts() override { ++removeCount; }
    // Stores the latest snooze end; nullopt clears it.
    void setSnoozedUntil(std::optional<Date> until) override { snoozedUntil = until; }
    void setActionHandlers(std::function<void()> takeBreak, std::function<void()> later) override;

    std::vector<RecoveryPrompt> delivered;
    std::optional<Date> snoozedUntil;
    // The last handlers that were set, which the test calls to act out the notification's actions.
    std::function<void()> onTakeBreak;
    std::function<void()> onLater;
    int refreshCount { 0 };
    int removeCount { 0 };
};

class FakeMenuBar final : public MenuBarControlling {
public:
    void closePopover() override { ++closeCount; }
    void showPopoverWhenReady() override { ++showWhenReadyCount; }

    int closeCount { 0 };
    int showWhenReadyCount { 0 };
};

class FakeApplication final : public ApplicationActivating {
public:
    // Keeps every policy that was set, in order.
    void setActivationPolicy(ActivationPolicy policy) override { policies.push_back(policy); }
    void activateIgnoringOtherApps() override { ++activateCount; }

    std::vector<ActivationPolicy> policies;
    int activateCount { 0 };
};

class FakePermissions final : public PermissionsManaging {
public:
    bool isMonitoringGranted() const override { return monitoringGranted; }
    bool hasCompletedOnboarding() const override { return completedOnboarding; }
    void refresh() override { ++refreshCount; }

    // Both default to true, so AppState sees a granted and onboarded user unless the test says
    // otherwise.
    bool monitoringGranted { true };
    bool completedOnboarding { true };
    int refreshCount { 0 };
};

class FakeCalendar final : public CalendarContextProviding {
public:
    void refresh(std::function<void()> completion) override;
    std::optional<CalendarContext> currentContext(int withinMinutes) override;

    // Every currentContext call returns this unchanged; it is nullopt by default.
    std::optional<CalendarContext> context;
    std::vector<int> questions; // the horizons asked for
    int refreshCount { 0 };
};

class FakeWeather final : public WeatherContextProviding {
public:
    void refresh(std::function<void()> completion) override;
    // Nothing is fetched: refresh only counts and completes, and the cached answer is whatever the
    // test put in `context`.
    std::optional<WeatherContext> cachedContext() const override { return context; }

    std::optional<WeatherContext> context;
    int refreshCount { 0 };
};

class FakeLaunchAtLogin final : public LaunchAtLoginControlling {
public:
    bool isEnabled() const override { return enabled; }
    void setEnabled(bool value, std::function<void(bool)> completion) override;

    bool enabled { false };
    // What the next request reports; a refused request leaves `enabled` alone.
    bool succeeds { true };
    std::vector<bool> requests;
};

class FakeDockVisibility final : public DockVisibilityProviding {
public:
    bool shouldShowInDock() const override { return showInDock; }

    bool showInDock { true };
};

class FakeUpdater final : public UpdateChecking {
public:
    void start() override { ++startCount; }
    void checkInBackgroundIfDue() override { ++checkCount; }
    void checkForUpdates() override { ++userCheckCount; }
    // Reports the `started` field, not startCount, so start() alone does not enable checks.
    bool canCheckForUpdates() const override { return started; }

    int startCount { 0 };
    int checkCount { 0 };
    int userCheckCount { 0 };
    bool started { false };
};

class FakeAppCatalog final : public InstalledAppChecking {
public:
    void isInstalled(const QString& bundleIdentifier, std::function<void(bool)> completion) override;
    void prefetchInstalledStatus(const QStringList& bundleIdentifiers, std::function<void()> completion) override;

    QSet<QString> installed;
    // Collects every identifier asked about, whether one at a time or in batches.
    QStringList asked;
};
