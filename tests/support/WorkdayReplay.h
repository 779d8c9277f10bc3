#pragma once

#include "model/ReflectionOutcome.h"
#include "support/AppStateRig.h"
#include "support/FakeInputEventSource.h"
#include "support/FakeSensingBackend.h"
#include "support/ManualMonotonicClock.h"

#include <QString>
#include <chrono>
#include <functional>
#include <vector>

class ActivityTrace;

// The recorded office day (WorkdayFixture) played through the real activity monitor, AppState and a
// temporary store on the manual clock; only windows, sounds and notifications are fakes. The tick timer
// fires at the cadence AppState asks for, and the monitor's immediate ticks run as queued. The user
// answers each prompt window as `answers` says, in order, and each reflection as `reflections` says.
class WorkdayReplay {
public:
    enum class Answer { later, closeWindow, accept };

    struct Event {
        Date at;
        QString what;
    };

    WorkdayReplay();
    ~WorkdayReplay();
    WorkdayReplay(const WorkdayReplay&) = delete;
    WorkdayReplay& operator=(const WorkdayReplay&) = delete;

    // The one calendar meeting of the day.
    static Date meetingStart();
    static QString meetingTitle();

    std::vector<Answer> answers { Answer::later, Answer::closeWindow, Answer::accept, Answer::later, Answer::accept };
    std::vector<ReflectionOutcome> reflections { ReflectionOutcome::better, ReflectionOutcome::same };
    // Measures every tick's duration (for the benchmark).
    bool timeTicks { false };

    // Plays the whole day and stops monitoring at its end, as quitting does.
    void run();

    AppState& state() { return *rig.state; }
    // Every prompt delivered, with the window's presentation, in order.
    const std::vector<FakeInterruptWindowPresenter::Presentation>& prompts() const { return rig.presenter.presented; }
    // What happened when: prompts and answers, breaks, reflections, session changes.
    const std::vector<Event>& events() const { return m_events; }
    const std::vector<std::chrono::nanoseconds>& tickDurations() const { return m_tickDurations; }
    int tickCount() const { return m_ticks; }

    AppStateRig rig;
    ManualMonotonicClock monotonic { rig.clock };
    FakeInputEventSource input;
    FakeSensingBackend backend { rig.clock };

private:
    void afterSecond(Date now);
    void fireTimerWhenDue(Date now);
    void answerPrompts();
    void note(const QString& what);

    std::vector<Event> m_events;
    std::vector<std::chrono::nanoseconds> m_tickDurations;
    int m_ticks { 0 };
    size_t m_schedulesSeen { 0 };
    Date m_nextFire;
    size_t m_promptsAnswered { 0 };
    size_t m_reflectionsGiven { 0 };
    FocusSessionState m_lastState { FocusSessionState::inactive };
    bool m_hadRecovery { false };
};
