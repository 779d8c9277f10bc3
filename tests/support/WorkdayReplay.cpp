/*
 * Plays the recorded workday through an AppStateRig second by second, and after each second acts
 * as the calendar, the timer and the user. It sets the calendar answer for the meeting, fires the
 * tick timer at the interval AppState last scheduled, answers new prompt windows from answers and
 * submits reflections from reflections. Each visible change (session state, break start or end,
 * prompt and answer, reflection, quit) goes into the event log with the manual clock's time. The
 * trace player steps the rig's clock, and the monotonic clock follows it.
 */
#include "support/WorkdayReplay.h"

#include "app/ActivityMonitorSampler.h"
#include "services/TickTimer.h"
#include "sensing/ActivityMonitor.h"
#include "sensing/ActivityTrace.h"
#include "sensing/GlobalInputMonitor.h"
#include "support/ActivityTracePlayer.h"
#include "support/WorkdayFixture.h"

#include <QCoreApplication>
#include <cmath>

namespace {

QString stateName(FocusSessionState state)
{
    return rawValue(state);
}

}

WorkdayReplay::WorkdayReplay()
    : rig(WorkdayFixture::at(9, 0))
{
    GlobalInputMonitor::resetSourceBackoff();
    // The monitor reads this replay's own fake desktop and input, the same ones the trace player
    // drives.
    rig.useActivityMonitor(std::make_unique<ActivityMonitorSampler>(
        std::make_unique<ActivityMonitor>(backend, input, rig.categories, rig.clock, monotonic)));
    // A closed window is reported for the last delivered prompt; before any prompt it does
    // nothing.
    rig.presenter.onWindowClosed = [this] {
        if (!prompts().empty())
            state().interruptWindowDidClose(prompts().back().prompt.id);
    };
}

WorkdayReplay::~WorkdayReplay()
{
    // AppState's activity monitor refers to the fake desktop declared after the rig.
    rig.state.reset();
}

Date WorkdayReplay::meetingStart()
{
    return WorkdayFixture::at(14, 52);
}

QString WorkdayReplay::meetingTitle()
{
    return QStringLiteral("Design review");
}

void WorkdayReplay::note(const QString& what)
{
    m_events.push_back({ rig.clock.now(), what });
}

void WorkdayReplay::run()
{
    const ActivityTrace& trace = WorkdayFixture::trace();
    rig.start();
    // Makes the first timer check happen right away; the real interval is taken once a schedule is
    // seen.
    m_nextFire = rig.clock.now();
    ActivityTracePlayer player(trace, rig.clock, backend, input);
    player.onSecond = [this](Date now) { afterSecond(now); };
    player.playToEnd();
    note(QStringLiteral("quit"));
    state().stopMonitoring();
}

void WorkdayReplay::afterSecond(Date now)
{
    // The calendar answers for the next half hour, as the calendar service does from its cache.
    const double untilMeeting = meetingStart() - now;
    // E.g. meeting at 14:52 and now 14:30:30 gives 1290 s, which is inside a half-hour horizon, so
    // the context says trunc(21.5) = 21 minutes; after the start or before the horizon it is
    // empty.
    if (untilMeeting >= 0 && untilMeeting <= AppState::calendarHorizonMinutes * 60)
        rig.calendar->context = CalendarContext { int(std::trunc(untilMeeting / 60)), meetingTitle() };
    else
        rig.calendar->context = CalendarContext {};

    // The timer runs before prompts are answered, so a prompt raised by this tick is answered in
    // the same second.
    fireTimerWhenDue(now);
    answerPrompts();

    const FocusSessionState sessionState = state().sessionState();
    // Only changes are logged, so a state that holds for hours gives one event.
    if (sessionState != m_lastState) {
        note(QStringLiteral("session ") + stateName(sessionState));
        m_lastState = sessionState;
    }
    const bool hasRecovery = state().activeRecovery().has_value();
    if (hasRecovery != m_hadRecovery) {
        note(hasRecovery ? QStringLiteral("break ") + rawValue(state().activeRecovery()->type)
                         : QStringLiteral("break over"));
        m_hadRecovery = hasRecovery;
    }
    // At most one reflection per second, and none once the list runs out.
    if (state().showReflectionPrompt() && m_reflectionsGiven < reflections.size()) {
        const ReflectionOutcome outcome = reflections[m_reflectionsGiven++];
        note(QStringLiteral("reflection ") + rawValue(outcome));
        state().submitReflection(outcome);
    }
}

void WorkdayReplay::fireTimerWhenDue(Date now)
{
    // A new schedule starts its interval when AppState asks for it.
    if (rig.timer->schedules.size() != m_schedulesSeen) {
        m_schedulesSeen = rig.timer->schedules.size();
        m_nextFire = now + rig.timer->schedules.back().interval;
        return;
    }
    if (now < m_nextFire)
        return;
    m_nextFire = now + rig.timer->schedules.back().interval;
    ++m_ticks;
    // Without timing, the rig's own fireTimer() is used; with timing, only the posted-event
    // processing after fire() is measured.
    if (!timeTicks) {
        rig.fireTimer();
        return;
    }
    rig.timer->fire();
    const auto began = std::chrono::steady_clock::now();
    QCoreApplication::sendPostedEvents();
    m_tickDurations.push_back(std::chrono::steady_clock::now() - began);
}

void WorkdayReplay::answerPrompts()
{
    // A loop, so several prompts delivered in one second are all answered, in order.
    while (m_promptsAnswered < prompts().size()) {
        const RecoveryPrompt prompt = prompts()[m_promptsAnswered].prompt;
        // Prompts beyond the answers list are answered with later.
        const Answer answer = m_promptsAnswered < answers.size() ? answers[m_promptsAnswered] : Answer::later;
        ++m_promptsAnswered;
        note(QStringLiteral("prompt %1 \"%2\"").arg(rawValue(prompt.level)).arg(prompt.title));
        // The window shows, then the user answers it.
        rig.presenter.presenting = true;
        rig.presenter.onSucceeded();
        switch (answer) {
        case Answer::later:
            note(QStringLiteral("later"));
            state().snoozePrompt();
            break;
        case Answer::closeWindow:
            note(QStringLiteral("window closed"));
            // Closing goes through the presenter, as a user closing the window would, rather than
            // calling AppState directly.
            rig.presenter.dismiss();
            break;
        case Answer::accept:
            note(QStringLiteral("accepted"));
            state().acceptPrompt();
            break;
        }
    }
}
