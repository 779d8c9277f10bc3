/*
 * Routes every save through one method that counts consecutive failures, logs each one with its
 * operation phrase and fires the repeated-failure callback once per streak. History pruning
 * fetches and marks old rows of four models in the context, then commits them through that same
 * save, so a failed pruning save also counts toward the streak.
 */
#include "persistence/PersistenceService.h"

#include "model/Clock.h"
#include "model/Logging.h"
#include "persistence/ModelContext.h"
#include "persistence/StoredFocusSession.h"
#include "persistence/StoredPassedPrompt.h"
#include "persistence/StoredRecoverySession.h"
#include "persistence/StoredReflection.h"

PersistenceService::PersistenceService(const Clock& clock)
    : m_clock(clock)
{
}

Status<PersistenceError> PersistenceService::save(ModelContext& context, const QString& operation)
{
    auto saved = context.save();
    if (saved) {
        // Any success ends the streak, so a later run of failures can reach the threshold and fire
        // the callback again.
        m_consecutiveFailures = 0;
        return Success {};
    }

    ++m_consecutiveFailures;
    qCWarning(lcPersistence, "Persistence save failed (%s): %s [consecutive: %ld]", qUtf8Printable(operation),
        qUtf8Printable(saved.error().localizedDescription()), static_cast<long>(m_consecutiveFailures));
    // The test is for equality, so the alarm fires once per streak: failures one and two only
    // warn, the third also logs critically and calls back, and later ones only warn until a
    // success resets the count.
    if (m_consecutiveFailures == repeatedFailureThreshold) {
        qCCritical(lcPersistence,
            "Persistence has failed %ld times in a row \u2014 local history may be silently falling behind.",
            static_cast<long>(repeatedFailureThreshold));
        // A copy, so the callback may replace itself while it runs.
        if (auto callback = m_onRepeatedFailures)
            callback();
    }
    return PersistenceError(operation, saved.error());
}

namespace {

// Marks every row of T stamped before the cutoff for deletion; the count, or the fetch's error.
template<typename T> Result<int, StoreError> deleteOlderThan(ModelContext& context, const char* attribute, Date cutoff)
{
    FetchDescriptor<T> descriptor;
    // The comparison is strict, so a row stamped exactly at the cutoff stays.
    descriptor.conditions.push_back(FetchCondition::where(attribute, FetchCondition::Comparison::less, cutoff));
    auto rows = context.fetch(descriptor);
    if (!rows)
        return rows.error();
    for (const auto& row : *rows)
        context.remove(row);
    return static_cast<int>(rows->size());
}

}

void PersistenceService::pruneHistory(int olderThanDays, ModelContext& context)
{
    // Subtracting calendar days keeps the time of day. If the result is invalid, the function
    // returns before anything in the context is marked.
    const QDateTime cutoffTime = m_clock.now().toQDateTime().addDays(-olderThanDays);
    if (!cutoffTime.isValid())
        return;
    const Date cutoff = Date::fromQDateTime(cutoffTime);

    auto failed = [](const QString& description) {
        qCWarning(lcPersistence, "History pruning failed: %s", qUtf8Printable(description));
    };
    int deleted = 0;
    auto addUp = [&](Result<int, StoreError> count) {
        if (!count) {
            failed(count.error().localizedDescription());
            return false;
        }
        deleted += *count;
        return true;
    };
    // The chain stops at the first failed fetch, so later models are not fetched and no save is
    // attempted.
    if (!addUp(deleteOlderThan<StoredFocusSession>(context, "startedAt", cutoff))
        || !addUp(deleteOlderThan<StoredRecoverySession>(context, "startedAt", cutoff))
        || !addUp(deleteOlderThan<StoredPassedPrompt>(context, "occurredAt", cutoff))
        || !addUp(deleteOlderThan<StoredReflection>(context, "recordedAt", cutoff)))
        return;
    // With nothing marked there is nothing to write, so no save runs and the failure count is left
    // as it was.
    if (deleted == 0)
        return;

    auto saved = save(context, QStringLiteral("history pruning"));
    if (!saved) {
        failed(saved.error().localizedDescription());
        return;
    }
    qCInfo(lcPersistence, "Pruned %ld history rows older than %ld days", static_cast<long>(deleted),
        static_cast<long>(olderThanDays));
}
