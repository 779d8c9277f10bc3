/*
 * Declares the stored row of per-day running totals: the public constructor sets every field,
 * entityDescriptor() forwards to the static entity() descriptor, and the private default
 * constructor keeps building an empty row inside the class itself.
 */
#pragma once

#include "model/Date.h"
#include "persistence/PersistentModel.h"

#include <QString>
#include <optional>

struct EntityDescriptor;

// The running totals of one local calendar day, one row per day key.
class StoredDailySummary final : public PersistentModel {
public:
    StoredDailySummary(QString dayKey, double focusSeconds, qint64 breaksTaken, qint64 recoveryScore,
        Date lastUpdatedAt, std::optional<Date> focusAnchorAt, std::optional<Date> lastBreakAt);

    static const EntityDescriptor& entity();
    const EntityDescriptor& entityDescriptor() const override { return entity(); }

    QString dayKey;
    double focusSeconds { 0 };
    qint64 breaksTaken { 0 };
    qint64 recoveryScore { 0 };
    Date lastUpdatedAt;
    std::optional<Date> focusAnchorAt;
    std::optional<Date> lastBreakAt;

private:
    StoredDailySummary() = default;
};
