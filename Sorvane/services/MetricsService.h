#pragma once

#include <QtGlobal>
#include <memory>

class Clock;
class ModelContext;
class StoredMetrics;

// The usage counters of the break cycle (prompts delivered, accepted, put off, dismissed, and breaks
// completed) in the store's single metrics row. Counting is best effort: without a store or a row an
// event is not counted, and a failed save is ignored.
class MetricsService {
public:
    // The clock must outlive the service.
    explicit MetricsService(const Clock& clock);

    // The context must outlive the service, or be replaced before it goes.
    void setModelContext(ModelContext* context) { m_modelContext = context; }
    ModelContext* modelContext() const { return m_modelContext; }

    // Finds the row, or creates it with zero counts. When the store cannot be read the row is left
    // alone (never replaced by a fresh one) and this run counts nothing.
    void load();

    void recordPromptDelivered();
    void recordPromptAccepted();
    void recordPromptSnoozed();
    void recordPromptDismissed();
    void recordRecoveryCompleted();

    const std::shared_ptr<StoredMetrics>& cached() const { return m_cached; }

private:
    void increment(qint64 StoredMetrics::*counter);

    const Clock& m_clock;
    ModelContext* m_modelContext { nullptr };
    std::shared_ptr<StoredMetrics> m_cached;
};
