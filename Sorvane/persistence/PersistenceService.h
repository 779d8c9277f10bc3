#pragma once

#include "model/Result.h"
#include "persistence/PersistenceError.h"

#include <QString>
#include <functional>

class Clock;
class ModelContext;

// The one gate through which the program commits its changes: counts failed saves in a row, logs
// each, raises the alarm once when they repeat, and prunes old history.
class PersistenceService {
public:
    static constexpr int repeatedFailureThreshold = 3;

    explicit PersistenceService(const Clock& clock);

    // Saves the context's pending changes. `operation` is a short lower-case phrase such as
    // "settings" or "focus session end". A failed save keeps the pending changes in the context.
    Status<PersistenceError> save(ModelContext& context, const QString& operation);

    // Deletes focus sessions, recovery sessions, passed prompts and reflections stamped earlier than
    // the same time of day `olderThanDays` calendar days ago. Day summaries, settings and counters
    // stay. Failures are logged, never returned.
    void pruneHistory(int olderThanDays, ModelContext& context);

    // Called on the third failed save in a row (and again after a success ends the streak).
    void setOnRepeatedFailures(std::function<void()> callback) { m_onRepeatedFailures = std::move(callback); }

    int consecutiveFailures() const { return m_consecutiveFailures; }

private:
    const Clock& m_clock;
    int m_consecutiveFailures { 0 };
    std::function<void()> m_onRepeatedFailures;
};
