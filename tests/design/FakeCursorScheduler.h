#pragma once

#include "design/PointingHandCursor.h"

#include <QString>
#include <QStringList>
#include <map>

// Virtual time for the cursor coordinator: items run only when the test advances the clock, in
// due order (ties in scheduling order).
class FakeCursorScheduler final : public CursorScheduler {
public:
    Handle schedule(double delaySeconds, std::function<void()> work) override
    {
        const Handle handle = ++m_last;
        m_items.emplace(handle, Item { m_now + delaySeconds, std::move(work) });
        return handle;
    }

    void cancel(Handle handle) override { m_items.erase(handle); }

    // Runs everything due up to now + seconds, including work scheduled by work that runs.
    void advance(double seconds)
    {
        const double target = m_now + seconds;
        for (;;) {
            auto next = m_items.end();
            for (auto it = m_items.begin(); it != m_items.end(); ++it) {
                if (it->second.due <= target + 1e-9 && (next == m_items.end() || it->second.due < next->second.due))
                    next = it;
            }
            if (next == m_items.end())
                break;
            m_now = next->second.due;
            auto work = std::move(next->second.work);
            m_items.erase(next);
            work();
        }
        m_now = target;
    }

    double now() const { return m_now; }
    size_t pending() const { return m_items.size(); }

private:
    struct Item {
        double due;
        std::function<void()> work;
    };
    std::map<Handle, Item> m_items;
    Handle m_last { 0 };
    double m_now { 0 };
};

// Records what the coordinator shows, with the virtual time of each change.
class RecordingCursorSink final : public CursorSink {
public:
    explicit RecordingCursorSink(const FakeCursorScheduler& clock)
        : m_clock(clock)
    {
    }

    void setPointingHand() override { show(QStringLiteral("hand")); }
    void setArrow() override { show(QStringLiteral("arrow")); }

    QString current() const { return m_current; }
    // Changes only, as "hand@0.000", so a repeated set of the same cursor is not a flicker.
    QStringList changes() const { return m_changes; }

private:
    void show(const QString& cursor)
    {
        if (cursor == m_current)
            return;
        m_current = cursor;
        m_changes.append(QStringLiteral("%1@%2").arg(cursor).arg(m_clock.now(), 0, 'f', 3));
    }

    const FakeCursorScheduler& m_clock;
    QString m_current { QStringLiteral("arrow") };
    QStringList m_changes;
};
