/*
 * Implements the recording behaviour of the fakes: each call appends or counts what it was asked,
 * and any completion callback runs at once, inside the call. The timer, the window presenter and
 * the notification action handlers keep the callbacks they are given, so the test can trigger them
 * later.
 */
#include "support/FakeAppServices.h"

void FakeTickTimer::start(double interval, double tolerance, std::function<void()> onFire)
{
    schedules.push_back({ interval, tolerance });
    m_onFire = std::move(onFire);
    m_active = true;
}

void FakeTickTimer::stop()
{
    ++stopCount;
    m_onFire = nullptr;
    m_active = false;
}

void FakeTickTimer::fire()
{
    // The callback is copied first, so it can call stop() or start() on this timer without
    // destroying the function that is running.
    const std::function<void()> fire = m_onFire;
    if (m_active && fire)
        fire();
}

void FakeActivitySampler::start()
{
    ++startCount;
    isRunning = true;
    // start() samples at once, so the onSample hook runs and sampleCount is at least 1 after any
    // start.
    sample();
}

void FakeActivitySampler::stop()
{
    ++stopCount;
    isRunning = false;
}

void FakeActivitySampler::sample()
{
    ++sampleCount;
    if (onSample)
        onSample(current);
}

void FakeInterruptWindowPresenter::present(const RecoveryPrompt& prompt, const InterruptPresentation& presentation,
    AppState&, std::function<void()> succeeded, std::function<void()> failed)
{
    presented.push_back({ prompt, presentation });
    onSucceeded = std::move(succeeded);
    onFailed = std::move(failed);
}

void FakeInterruptWindowPresenter::dismiss()
{
    ++dismissCount;
    // onWindowClosed runs only when presenting was true, and presenting is cleared first, so a
    // second dismiss reports no second close.
    const bool wasPresenting = std::exchange(presenting, false);
    if (wasPresenting && onWindowClosed)
        onWindowClosed();
}

void FakeNotificationDeliverer::refreshPermissionState(std::function<void()> completion)
{
    ++refreshCount;
    if (completion)
        completion();
}

void FakeNotificationDeliverer::deliverRecoveryPrompt(const RecoveryPrompt& prompt, bool, CriticalAlertSound, double)
{
    delivered.push_back(prompt);
}

void FakeNotificationDeliverer::setActionHandlers(std::function<void()> takeBreak, std::function<void()> later)
{
    onTakeBreak = std::move(takeBreak);
    onLater = std::move(later);
}

void FakeCalendar::refresh(std::function<void()> completion)
{
    ++refreshCount;
    if (completion)
        completion();
}

std::optional<CalendarContext> FakeCalendar::currentContext(int withinMinutes)
{
    questions.push_back(withinMinutes);
    return context;
}

void FakeWeather::refresh(std::function<void()> completion)
{
    ++refreshCount;
    if (completion)
        completion();
}

void FakeLaunchAtLogin::setEnabled(bool value, std::function<void(bool)> completion)
{
    requests.push_back(value);
    if (succeeds)
        enabled = value;
    if (completion)
        completion(succeeds);
}

void FakeAppCatalog::isInstalled(const QString& bundleIdentifier, std::function<void(bool)> completion)
{
    asked.append(bundleIdentifier);
    // Answers from the installed set the test fills; prefetch only records the identifiers.
    if (completion)
        completion(installed.contains(bundleIdentifier));
}

void FakeAppCatalog::prefetchInstalledStatus(const QStringList& bundleIdentifiers, std::function<void()> completion)
{
    asked.append(bundleIdentifiers);
    if (completion)
        completion();
}
