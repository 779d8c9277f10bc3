#pragma once

#include "model/Result.h"
#include "persistence/FetchDescriptor.h"
#include "persistence/PersistentModel.h"
#include "persistence/SqliteStatement.h"
#include "persistence/StoreError.h"

#include <map>
#include <memory>
#include <unordered_map>
#include <vector>

class SqliteDatabase;

// The working set of the store: inserts, changes and deletions collect here and are written in one
// transaction by save(). The context keeps one object per row (an identity map), and every fetch
// sees the pending changes. A failed save rolls the transaction back and keeps everything pending,
// so the next save tries again.
//
// Changes to fetched objects are found by comparing each object with the values last read from or
// written to its row; the context holds an object until it is clean and nobody else references it.
// Single-threaded: use a context only on the thread that owns its container.
class ModelContext {
public:
    explicit ModelContext(const SqliteDatabase& database);
    ~ModelContext();
    ModelContext(const ModelContext&) = delete;
    ModelContext& operator=(const ModelContext&) = delete;

    // Registers a new object; it is written by the next save. On a model with a unique attribute,
    // an insert that meets a stored row with the same value updates that row instead.
    void insert(const std::shared_ptr<PersistentModel>& object);
    // Marks an object for deletion by the next save; an inserted object that was never saved is
    // simply forgotten.
    void remove(const std::shared_ptr<PersistentModel>& object);

    template<typename T>
    Result<std::vector<std::shared_ptr<T>>, StoreError> fetch(const FetchDescriptor<T>& descriptor = {})
    {
        Request request { descriptor.conditions, descriptor.sortBy, descriptor.fetchLimit, {} };
        if (descriptor.predicate) {
            request.predicate = [&descriptor](const PersistentModel& object) {
                return descriptor.predicate(static_cast<const T&>(object));
            };
        }
        auto objects = fetchObjects(T::entity(), request);
        if (!objects)
            return objects.error();
        std::vector<std::shared_ptr<T>> typed;
        typed.reserve(objects->size());
        for (auto& object : *objects)
            typed.push_back(std::static_pointer_cast<T>(std::move(object)));
        return typed;
    }

    // How many rows meet every condition and the sum of one numeric attribute over them (0 when
    // there are none, or when sumAttribute is null). Pending changes count, as in a fetch. With nothing
    // pending for the model this is a single aggregate query, so totals never load the rows.
    struct Aggregate {
        qint64 count { 0 };
        double sum { 0 };
    };
    template<typename T>
    Result<Aggregate, StoreError> aggregate(
        const std::vector<FetchCondition>& conditions, const char* sumAttribute = nullptr)
    {
        return aggregateRows(T::entity(), conditions, sumAttribute);
    }

    Status<StoreError> save();
    bool hasChanges() const;

private:
    struct Request {
        std::vector<FetchCondition> conditions;
        std::vector<SortDescriptor> sortBy;
        std::optional<int> fetchLimit;
        std::function<bool(const PersistentModel&)> predicate;
    };

    struct Tracked {
        std::shared_ptr<PersistentModel> object;
        std::vector<SqlValue> snapshot;
        bool pendingDelete { false };
    };

    struct EntityState {
        // One canonical object per primary key. An insert that was merged into an existing row by
        // its unique attribute stays tracked as an alias of that row, so its later changes are saved.
        std::unordered_map<qint64, Tracked> canonical;
        std::vector<Tracked> aliases;
        SqliteStatement insertStatement;
        SqliteStatement updateStatement;
        SqliteStatement deleteStatement;
        std::map<QByteArray, SqliteStatement> fetchStatements;
    };

    struct SavedInsert {
        std::shared_ptr<PersistentModel> object;
        qint64 primaryKey { 0 };
        std::vector<SqlValue> values;
    };
    struct SavedUpdate {
        Tracked* tracked { nullptr };
        std::vector<SqlValue> values;
    };

    Result<std::vector<std::shared_ptr<PersistentModel>>, StoreError> fetchObjects(
        const EntityDescriptor& entity, const Request& request);
    Result<Aggregate, StoreError> aggregateRows(
        const EntityDescriptor& entity, const std::vector<FetchCondition>& conditions, const char* sumAttribute);
    Status<StoreError> writePendingChanges(std::vector<SavedUpdate>& updates, std::vector<SavedInsert>& inserts);
    void applySavedChanges(std::vector<SavedUpdate>& updates, std::vector<SavedInsert>& inserts);
    Result<SqliteStatement*, StoreError> cachedStatement(
        SqliteStatement& slot, const QByteArray& sql, StoreError::Phase phase);
    Result<SqliteStatement*, StoreError> cachedReadStatement(EntityState& entityState, const QByteArray& sql);
    EntityState& state(const EntityDescriptor& entity);
    Tracked* findTracked(const PersistentModel& object);
    bool hasPendingChanges(const EntityDescriptor& entity) const;
    void releaseUnusedObjects();
    void detach(PersistentModel& object);

    static std::vector<SqlValue> valuesOf(const PersistentModel& object);
    static bool isDirty(const Tracked& tracked);

    const SqliteDatabase& m_database;
    std::unordered_map<const EntityDescriptor*, EntityState> m_entities;
    std::vector<std::shared_ptr<PersistentModel>> m_inserted;
};
