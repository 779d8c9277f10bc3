/*
 * Implements the cursor coordinator and its process-wide instance. Claims live in two collections:
 * tokens that hold the hand now, and tokens whose exit is scheduled after exitDelay; a landed exit
 * drops the claim and calls refresh, which shows the hand at once or schedules the arrow after
 * resetDelay once no claim remains. The shared instance schedules with single-shot Qt timers and
 * shows its decision through the application override cursor. PointingHandCursorModifier turns a
 * widget's enter, leave, disable and hide events into these calls.
 */
#include "design/PointingHandCursor.h"

#include <QCoreApplication>
#include <QCursor>
#include <QEvent>
#include <QGuiApplication>
#include <QTimer>
#include <QWidget>
#include <cmath>
#include <vector>

PointingHandCursorCoordinator::PointingHandCursorCoordinator(CursorScheduler& scheduler, CursorSink& sink)
    : m_scheduler(scheduler)
    , m_sink(sink)
{
}

PointingHandCursorCoordinator::~PointingHandCursorCoordinator()
{
    // Every scheduled lambda captures this, so all of them are cancelled before the coordinator
    // goes.
    for (const auto& [token, handle] : m_pendingExits)
        m_scheduler.cancel(handle);
    cancelPendingReset();
}

void PointingHandCursorCoordinator::setHovering(bool hovering, HoverToken token)
{
    if (hovering) {
        // Re-entry before the exit lands cancels it, so the token never drops out in between.
        if (auto it = m_pendingExits.find(token); it != m_pendingExits.end()) {
            m_scheduler.cancel(it->second);
            m_pendingExits.erase(it);
        }
        // A pending arrow would otherwise undo the hand just claimed.
        cancelPendingReset();
        m_activeTokens.insert(token);
        m_sink.setPointingHand();
        return;
    }
    // A second leave replaces the earlier exit timer rather than adding one. Example: leaving A at
    // 0 ms and entering B at 20 ms, B claims at once, A's exit lands at 50 ms, and refresh still
    // finds B active and keeps the hand.
    if (auto it = m_pendingExits.find(token); it != m_pendingExits.end())
        m_scheduler.cancel(it->second);
    // The token keeps claiming until the exit lands, so an entry into a neighbour within the delay
    // never lets the arrow through.
    m_pendingExits[token] = m_scheduler.schedule(exitDelay, [this, token] {
        m_pendingExits.erase(token);
        m_activeTokens.erase(token);
        refresh();
    });
}

void PointingHandCursorCoordinator::endHover(HoverToken token)
{
    // Unlike a leave there is no delay: any pending exit is cancelled and the claim removed now.
    if (auto it = m_pendingExits.find(token); it != m_pendingExits.end()) {
        m_scheduler.cancel(it->second);
        m_pendingExits.erase(it);
    }
    m_activeTokens.erase(token);
    refresh();
}

void PointingHandCursorCoordinator::refresh()
{
    cancelPendingReset();
    // Any remaining claim keeps the hand; the shared sink ignores the repeated call while it
    // already overrides.
    if (!m_activeTokens.empty()) {
        m_sink.setPointingHand();
        return;
    }
    // The arrow waits 30 ms and checks the claims again when it fires.
    m_pendingReset = m_scheduler.schedule(resetDelay, [this] {
        m_pendingReset.reset();
        if (m_activeTokens.empty())
            m_sink.setArrow();
    });
}

void PointingHandCursorCoordinator::flushPendingExits()
{
    // The arrow timer is cancelled too, but neither refresh nor the sink is called, so the cursor
    // stays as it is until a later refresh.
    cancelPendingReset();
    for (const auto& [token, handle] : m_pendingExits) {
        m_scheduler.cancel(handle);
        m_activeTokens.erase(token);
    }
    m_pendingExits.clear();
}

void PointingHandCursorCoordinator::reset()
{
    for (const auto& [token, handle] : m_pendingExits)
        m_scheduler.cancel(handle);
    m_pendingExits.clear();
    m_activeTokens.clear();
    cancelPendingReset();
    // Unlike refresh, the arrow comes at once with no delay.
    m_sink.setArrow();
}

void PointingHandCursorCoordinator::cancelPendingReset()
{
    if (m_pendingReset) {
        m_scheduler.cancel(*m_pendingReset);
        m_pendingReset.reset();
    }
}

namespace {

// Single-shot timers on the main thread, one per scheduled item. The timers belong to the
// application object, so none outlives it; work scheduled after it is gone never runs.
class TimerCursorScheduler final : public CursorScheduler {
public:
    Handle schedule(double delaySeconds, std::function<void()> work) override
    {
        // Handles start at 1 and are returned even without an application; such a handle has no
        // timer, so its work never runs and cancel ignores it.
        const Handle handle = ++m_lastHandle;
        QCoreApplication* app = QCoreApplication::instance();
        if (!app)
            return handle;
        auto* timer = new QTimer(app);
        timer->setSingleShot(true);
        timer->setTimerType(Qt::PreciseTimer);
        // The timer is the connection's context, so the slot goes with it. The lookup skips a
        // timeout that arrives after cancel, and the entry is erased before work runs because work
        // such as refresh schedules again and changes the map.
        QObject::connect(timer, &QTimer::timeout, timer, [this, handle, work = std::move(work)] {
            if (auto it = m_timers.find(handle); it != m_timers.end()) {
                if (it->second)
                    it->second->deleteLater();
                m_timers.erase(it);
                work();
            }
        });
        m_timers.emplace(handle, timer);
        // Seconds become whole milliseconds: 0.05 gives 50 and 0.03 gives 30.
        timer->start(static_cast<int>(std::lround(delaySeconds * 1000.0)));
        return handle;
    }

    void cancel(Handle handle) override
    {
        if (auto it = m_timers.find(handle); it != m_timers.end()) {
            // The QPointer is null once the application has deleted its timer.
            if (it->second) {
                it->second->stop();
                it->second->deleteLater();
            }
            m_timers.erase(it);
        }
    }

private:
    std::unordered_map<Handle, QPointer<QTimer>> m_timers;
    Handle m_lastHandle { 0 };
};

// The application-wide override cursor: the hand while set, the widgets' own cursors otherwise.
class OverrideCursorSink final : public CursorSink {
public:
    void setPointingHand() override
    {
        // Qt keeps override cursors on a stack that needs one restore per set, so the flag keeps
        // at most one pushed from here.
        if (m_overriding || !qGuiApp)
            return;
        QGuiApplication::setOverrideCursor(QCursor(Qt::PointingHandCursor));
        m_overriding = true;
    }

    void setArrow() override
    {
        if (!m_overriding || !qGuiApp)
            return;
        QGuiApplication::restoreOverrideCursor();
        m_overriding = false;
    }

private:
    bool m_overriding { false };
};

// Incremented before use, so the first token is 1 and an unset member's 0 never matches a real
// one.
HoverToken s_lastToken = 0;

}

HoverToken PointingHandCursor::nextToken()
{
    return ++s_lastToken;
}

PointingHandCursorCoordinator& PointingHandCursor::shared()
{
    // Built on first use; the scheduler and sink are constructed before the coordinator, so they
    // are destroyed after it and its destructor can still cancel timers.
    static TimerCursorScheduler scheduler;
    static OverrideCursorSink sink;
    static PointingHandCursorCoordinator coordinator(scheduler, sink);
    return coordinator;
}

void PointingHandCursor::setHovering(bool hovering, HoverToken token)
{
    shared().setHovering(hovering, token);
}

void PointingHandCursor::endHover(HoverToken token)
{
    shared().endHover(token);
}

void PointingHandCursor::refresh()
{
    shared().refresh();
}

void PointingHandCursor::flushPendingExits()
{
    shared().flushPendingExits();
}

void PointingHandCursor::reset()
{
    shared().reset();
}

const std::unordered_set<HoverToken>& PointingHandCursor::activeTokens()
{
    return shared().activeTokens();
}

PointingHandCursorModifier::PointingHandCursorModifier(QWidget* widget, PointingHandCursorCoordinator* coordinator)
    : QObject(widget)
    , m_widget(widget)
    , m_coordinator(coordinator)
    , m_token(PointingHandCursor::nextToken())
{
    // Parented to the widget, so the modifier is deleted with it and its destructor gives the
    // claim up.
    widget->installEventFilter(this);
}

PointingHandCursorModifier::~PointingHandCursorModifier()
{
    coordinator().endHover(m_token);
}

PointingHandCursorCoordinator& PointingHandCursorModifier::coordinator() const
{
    return m_coordinator ? *m_coordinator : PointingHandCursor::shared();
}

bool PointingHandCursorModifier::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != m_widget)
        return false;
    switch (event->type()) {
    case QEvent::Enter:
    case QEvent::Leave:
        // A disabled control never claims the hand, whichever way the pointer went.
        if (m_widget->isEnabled())
            coordinator().setHovering(event->type() == QEvent::Enter, m_token);
        else
            coordinator().endHover(m_token);
        break;
    // Re-enabling claims nothing until the next Enter.
    case QEvent::EnabledChange:
        if (!m_widget->isEnabled())
            coordinator().endHover(m_token);
        break;
    case QEvent::Hide:
        coordinator().endHover(m_token);
        break;
    default:
        break;
    }
    // Events are only observed; the widget still receives each one.
    return false;
}

PointingHandCursorModifier* pointingHandCursor(QWidget* widget)
{
    return new PointingHandCursorModifier(widget);
}
