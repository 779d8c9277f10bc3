#pragma once

#include <QObject>
#include <QPointer>
#include <functional>
#include <optional>
#include <unordered_map>
#include <unordered_set>

class QWidget;

// Identifies one participant (a button, a toggle, a hover region) to the cursor coordinator.
// Taken from one process-wide counter; the first token is 1 and tokens are never reused.
using HoverToken = quint64;

// Delayed work on the main thread, cancellable before it runs.
class CursorScheduler {
public:
    using Handle = quint64;
    virtual ~CursorScheduler() = default;
    virtual Handle schedule(double delaySeconds, std::function<void()> work) = 0;
    virtual void cancel(Handle handle) = 0;
};

// Where the coordinator's decision goes.
class CursorSink {
public:
    virtual ~CursorSink() = default;
    virtual void setPointingHand() = 0;
    virtual void setArrow() = 0;
};

// Decides between the pointing hand and the arrow for every clickable control at once. Hover
// reports arrive per control and out of order, so exits are debounced (moving onto a neighbour
// never flashes the arrow) and the arrow returns only a moment after the last claim is gone.
class PointingHandCursorCoordinator {
public:
    static constexpr double exitDelay = 0.05;
    static constexpr double resetDelay = 0.03;

    PointingHandCursorCoordinator(CursorScheduler& scheduler, CursorSink& sink);
    ~PointingHandCursorCoordinator();
    PointingHandCursorCoordinator(const PointingHandCursorCoordinator&) = delete;
    PointingHandCursorCoordinator& operator=(const PointingHandCursorCoordinator&) = delete;

    // The pointer entered (true) or left (false) the participant.
    void setHovering(bool hovering, HoverToken token);
    // The participant stops claiming at once (disabled, hidden, destroyed).
    void endHover(HoverToken token);
    // Re-evaluates the cursor from the current claims.
    void refresh();
    // Applies every debounced exit now, without touching the cursor.
    void flushPendingExits();
    // Forgets every claim and shows the arrow at once.
    void reset();

    // Read by window owners' mouse monitors; only the operations above change it.
    const std::unordered_set<HoverToken>& activeTokens() const { return m_activeTokens; }
    bool hasPendingExit(HoverToken token) const { return m_pendingExits.count(token) != 0; }
    bool hasPendingReset() const { return m_pendingReset.has_value(); }

private:
    void cancelPendingReset();

    CursorScheduler& m_scheduler;
    CursorSink& m_sink;
    std::unordered_set<HoverToken> m_activeTokens;
    std::unordered_map<HoverToken, CursorScheduler::Handle> m_pendingExits;
    std::optional<CursorScheduler::Handle> m_pendingReset;
};

// The process-wide coordinator, driving the application's override cursor. Main thread only.
namespace PointingHandCursor {

HoverToken nextToken();
PointingHandCursorCoordinator& shared();

void setHovering(bool hovering, HoverToken token);
void endHover(HoverToken token);
void refresh();
void flushPendingExits();
void reset();
const std::unordered_set<HoverToken>& activeTokens();

}

// Makes a widget claim the pointing hand while the pointer is over it and it is enabled. Gives
// the claim up at once when the widget is disabled, hidden or destroyed.
class PointingHandCursorModifier final : public QObject {
    Q_OBJECT
public:
    // Reports to the given coordinator (the shared one by default); owned by the widget.
    explicit PointingHandCursorModifier(QWidget* widget, PointingHandCursorCoordinator* coordinator = nullptr);
    ~PointingHandCursorModifier() override;

    HoverToken token() const { return m_token; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    PointingHandCursorCoordinator& coordinator() const;

    QPointer<QWidget> m_widget;
    PointingHandCursorCoordinator* m_coordinator { nullptr };
    HoverToken m_token { 0 };
};

// Attaches a PointingHandCursorModifier to the widget.
PointingHandCursorModifier* pointingHandCursor(QWidget* widget);
