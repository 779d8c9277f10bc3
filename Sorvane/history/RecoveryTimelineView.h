#pragma once

#include "engines/MessagingEngine.h"
#include "history/QueuedReload.h"
#include "history/TimelineAssembly.h"

#include <QHash>
#include <QPointer>
#include <QUuid>
#include <QWidget>
#include <functional>
#include <optional>

class Clock;
class ModelContext;
class QVBoxLayout;
class TimelineExpandableRow;

// "Recent moments": the moments of the last 30 days as expandable rows under day headers, newest
// first, with at most one row open at a time. It reads the store when first shown and whenever the
// host changes the refresh token; it does not watch the store in between.
class RecoveryTimelineView final : public QWidget {
    Q_OBJECT
public:
    // Asked at each load, so the view works before the store is open and after it changes.
    using ContextSource = std::function<ModelContext*()>;

    RecoveryTimelineView(ContextSource contextSource, const Clock& clock, QWidget* parent = nullptr);

    int refreshToken() const { return m_queuedReload.refreshToken(); }
    // A new value loads the list again.
    void setRefreshToken(int token);

    // Loads on a later turn of the event loop; requests made before it runs share one load.
    void requestReload();
    // Loads now: reads the store and rebuilds the sections.
    void reload();

    // Opens the row, closing any other; a tap on the open row closes it.
    void toggleExpanded(const QUuid& id, bool isExpanded);

    const TimelineSnapshot& snapshot() const { return m_snapshot; }
    const std::optional<QUuid>& expandedID() const { return m_expandedID; }
    bool showsEmptyState() const;
    TimelineExpandableRow* row(const QUuid& id) const;
    int loadCount() const { return m_loadCount; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    void rebuild();
    QWidget* dayHeader(const DayBucket& bucket, Date now);

    ContextSource m_contextSource;
    const Clock& m_clock;
    MessagingEngine m_messaging;
    QueuedReload m_queuedReload { this, [this] { reload(); } };
    int m_loadCount { 0 };
    TimelineSnapshot m_snapshot;
    std::optional<QUuid> m_expandedID;

    QWidget* m_emptyState { nullptr };
    QWidget* m_sections { nullptr };
    QVBoxLayout* m_sectionsLayout { nullptr };
    QHash<QUuid, QPointer<TimelineExpandableRow>> m_rows;
};
