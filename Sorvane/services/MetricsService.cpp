/*
 * Keeps the usage counters in one store row with a fixed id. load() fetches that row, or creates
 * it, and caches it. Each record call then bumps one counter through a member pointer, stamps the
 * time and saves. load() must follow setModelContext(); until a row is cached, every record call
 * does nothing.
 */
#include "services/MetricsService.h"

#include "model/Clock.h"
#include "model/Logging.h"
#include "persistence/ModelContext.h"
#include "persistence/StoredMetrics.h"

namespace {

const QString metricsRowId = QStringLiteral("metrics");

}

MetricsService::MetricsService(const Clock& clock)
    : m_clock(clock)
{
}

void MetricsService::load()
{
    if (!m_modelContext)
        return;
    auto rows = m_modelContext->fetch<StoredMetrics>();
    if (!rows) {
        qCWarning(lcPersistence, "Could not read the usage counters: %s",
            qUtf8Printable(rows.error().localizedDescription()));
        return;
    }
    if (!rows->empty()) {
        // If the store holds several rows, only the first is used.
        m_cached = rows->front();
        return;
    }
    // Every counter starts at zero and the creation time is stamped as the last update.
    auto row = std::make_shared<StoredMetrics>(metricsRowId, 0, 0, 0, 0, 0, m_clock.now());
    m_modelContext->insert(row);
    // The counters are best effort: a failed save keeps the row pending for the next one.
    (void)m_modelContext->save();
    m_cached = std::move(row);
}

void MetricsService::increment(qint64 StoredMetrics::*counter)
{
    if (!m_modelContext || !m_cached)
        return;
    (*m_cached).*counter += 1;
    m_cached->lastUpdatedAt = m_clock.now();
    (void)m_modelContext->save();
}

void MetricsService::recordPromptDelivered()
{
    increment(&StoredMetrics::promptsDelivered);
}

void MetricsService::recordPromptAccepted()
{
    increment(&StoredMetrics::promptsAccepted);
}

void MetricsService::recordPromptSnoozed()
{
    increment(&StoredMetrics::promptsSnoozed);
}

void MetricsService::recordPromptDismissed()
{
    increment(&StoredMetrics::promptsDismissed);
}

void MetricsService::recordRecoveryCompleted()
{
    increment(&StoredMetrics::recoveriesCompleted);
}
