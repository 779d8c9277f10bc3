/*
 * Tracks model objects read from or inserted into one SQLite connection, builds each entity's SQL
 * from its descriptor, and writes every pending change in one transaction. For each entity, an
 * EntityState holds the canonical objects keyed by primary key, aliases (saved inserts that met an
 * existing row through its unique attribute) and cached prepared statements. Each tracked object
 * carries a snapshot of its attribute values, and it counts as changed when its current values
 * differ from that snapshot. Fetches and aggregates merge unsaved deletions, edits and inserts
 * into what SQLite returns. save() writes deletions, then updates, then inserts, and only after
 * COMMIT does applySavedChanges move keys, snapshots and deletion flags, so a failed save leaves
 * all changes pending.
 */
#include "persistence/ModelContext.h"

#include "model/Logging.h"
#include "persistence/SqliteDatabase.h"

#include <algorithm>
#include <sqlite3.h>
#include <unordered_set>

namespace {

// Maps a comparison to its SQL fragment with one placeholder; a value outside the enum falls
// through to equality.
const char* comparisonOperator(FetchCondition::Comparison comparison)
{
    switch (comparison) {
    case FetchCondition::Comparison::equal:
        return " = ?";
    case FetchCondition::Comparison::less:
        return " < ?";
    case FetchCondition::Comparison::lessOrEqual:
        return " <= ?";
    case FetchCondition::Comparison::greater:
        return " > ?";
    case FetchCondition::Comparison::greaterOrEqual:
        return " >= ?";
    }
    return " = ?";
}

// The in-memory twin of comparisonOperator, used when unsaved changes mean rows must be checked
// against object values; a negative result from compareSqlValues is read as stored before wanted,
// so stored 3, wanted 5 with less gives true.
bool conditionHolds(const SqlValue& stored, FetchCondition::Comparison comparison, const SqlValue& wanted)
{
    // As in SQL, a comparison with NULL is never true.
    if (isNull(stored) || isNull(wanted))
        return false;
    const int order = compareSqlValues(stored, wanted);
    switch (comparison) {
    case FetchCondition::Comparison::equal:
        return order == 0;
    case FetchCondition::Comparison::less:
        return order < 0;
    case FetchCondition::Comparison::lessOrEqual:
        return order <= 0;
    case FetchCondition::Comparison::greater:
        return order > 0;
    case FetchCondition::Comparison::greaterOrEqual:
        return order >= 0;
    }
    return false;
}

// Columns in attribute order; valuesOf binds in the same order and reads result columns from index
// 1 onwards, after Z_PK. An entity without attributes gives an empty list.
QByteArray columnList(const EntityDescriptor& entity)
{
    QByteArray list;
    for (const AttributeDescriptor& attribute : entity.attributes) {
        if (!list.isEmpty())
            list += ", ";
        list += attribute.column;
    }
    return list;
}

// For columns a and b with b unique this gives INSERT INTO T (a, b) VALUES (?, ?) ON CONFLICT(b)
// DO UPDATE SET a = excluded.a RETURNING Z_PK, a, b, so an insert that meets an existing row
// updates it and the stored row comes back either way.
QByteArray insertSql(const EntityDescriptor& entity)
{
    QByteArray placeholders;
    for (size_t i = 0; i < entity.attributes.size(); ++i)
        placeholders += i == 0 ? "?" : ", ?";
    QByteArray sql = "INSERT INTO " + entity.table + " (" + columnList(entity) + ") VALUES (" + placeholders + ")";
    if (const AttributeDescriptor* unique = entity.uniqueAttribute()) {
        sql += " ON CONFLICT(" + unique->column + ") DO UPDATE SET ";
        bool first = true;
        for (const AttributeDescriptor& attribute : entity.attributes) {
            if (&attribute == unique)
                continue;
            if (!first)
                sql += ", ";
            first = false;
            // COALESCE keeps the stored value when the incoming one is NULL.
            if (attribute.options.keepsStoredValueWhenAbsent)
                sql += attribute.column + " = COALESCE(excluded." + attribute.column + ", " + attribute.column + ")";
            else
                sql += attribute.column + " = excluded." + attribute.column;
        }
    }
    return sql + " RETURNING Z_PK, " + columnList(entity);
}

// Rewrites every column, not only the changed ones; the key is bound after all attribute values.
QByteArray updateSql(const EntityDescriptor& entity)
{
    QByteArray sql = "UPDATE " + entity.table + " SET ";
    for (size_t i = 0; i < entity.attributes.size(); ++i) {
        if (i > 0)
            sql += ", ";
        sql += entity.attributes[i].column + " = ?";
    }
    return sql + " WHERE Z_PK = ?";
}

QByteArray deleteSql(const EntityDescriptor& entity)
{
    return "DELETE FROM " + entity.table + " WHERE Z_PK = ?";
}

// Attribute indexes parallel to the request: entry i belongs to condition i or sort descriptor i.
struct ResolvedRequest {
    std::vector<int> conditionAttributes;
    std::vector<int> sortAttributes;
};

// Checks every named attribute before any SQL is built and reports the first unknown one as
// invalidRequest, a null name included, with an empty name in the message; on error the output may
// be partly filled.
std::optional<StoreError> resolve(const EntityDescriptor& entity, const std::vector<FetchCondition>& conditions,
    const std::vector<SortDescriptor>& sortBy, ResolvedRequest& resolved)
{
    auto unknown = [&entity](const char* name) {
        return StoreError(StoreError::Kind::invalidRequest,
            QStringLiteral("%1 has no attribute %2").arg(QLatin1String(entity.name), QLatin1String(name ? name : "")));
    };
    for (const FetchCondition& condition : conditions) {
        const int index = condition.attribute ? entity.indexOf(condition.attribute) : -1;
        if (index < 0)
            return unknown(condition.attribute);
        resolved.conditionAttributes.push_back(index);
    }
    for (const SortDescriptor& sort : sortBy) {
        const int index = sort.attribute ? entity.indexOf(sort.attribute) : -1;
        if (index < 0)
            return unknown(sort.attribute);
        resolved.sortAttributes.push_back(index);
    }
    return std::nullopt;
}

// A condition age greater and a reverse sort on name with a limit give SELECT Z_PK, ... FROM T
// WHERE age > ? ORDER BY name DESC, Z_PK ASC LIMIT ?; the condition values are bound first, then
// the limit.
QByteArray selectSql(const EntityDescriptor& entity, const std::vector<FetchCondition>& conditions,
    const std::vector<SortDescriptor>& sortBy, const ResolvedRequest& resolved, bool withLimit)
{
    QByteArray sql = "SELECT Z_PK, " + columnList(entity) + " FROM " + entity.table;
    for (size_t i = 0; i < conditions.size(); ++i) {
        sql += i == 0 ? " WHERE " : " AND ";
        sql += entity.attributes[static_cast<size_t>(resolved.conditionAttributes[i])].column;
        sql += comparisonOperator(conditions[i].comparison);
    }
    sql += " ORDER BY ";
    for (size_t i = 0; i < sortBy.size(); ++i) {
        sql += entity.attributes[static_cast<size_t>(resolved.sortAttributes[i])].column;
        sql += sortBy[i].order == SortOrder::reverse ? " DESC, " : " ASC, ";
    }
    // Ties keep the order in which the rows were stored.
    sql += "Z_PK ASC";
    if (withLimit)
        sql += " LIMIT ?";
    return sql;
}

// Resets a statement when the scope ends, whatever path leaves it.
class StatementUse {
public:
    explicit StatementUse(SqliteStatement& statement)
        : m_statement(statement)
    {
    }
    // Resetting lets the cached statement be bound and stepped again on its next use, also after
    // an early error return.
    ~StatementUse() { m_statement.reset(); }
    StatementUse(const StatementUse&) = delete;
    StatementUse& operator=(const StatementUse&) = delete;

private:
    SqliteStatement& m_statement;
};

}

// Holds only a reference: the connection must outlive the context, which ModelContainer ensures by
// declaring its context last.
ModelContext::ModelContext(const SqliteDatabase& database)
    : m_database(database)
{
}

// Objects handed out by shared_ptr may outlive the context, so each tracked and pending object
// loses its pointer back to it.
ModelContext::~ModelContext()
{
    for (auto& [entity, entityState] : m_entities) {
        for (auto& [key, tracked] : entityState.canonical)
            detach(*tracked.object);
        for (Tracked& tracked : entityState.aliases)
            detach(*tracked.object);
    }
    for (const auto& object : m_inserted)
        detach(*object);
}

void ModelContext::detach(PersistentModel& object)
{
    object.m_context = nullptr;
}

// One value per attribute in descriptor order, used both as a snapshot and as the values bound for
// writing.
std::vector<SqlValue> ModelContext::valuesOf(const PersistentModel& object)
{
    const EntityDescriptor& entity = object.entityDescriptor();
    std::vector<SqlValue> values;
    values.reserve(entity.attributes.size());
    for (const AttributeDescriptor& attribute : entity.attributes)
        values.push_back(attribute.get(object));
    return values;
}

// The snapshot is the value set taken at load or after the last save, with one entry per
// attribute.
bool ModelContext::isDirty(const Tracked& tracked)
{
    const EntityDescriptor& entity = tracked.object->entityDescriptor();
    for (size_t i = 0; i < entity.attributes.size(); ++i) {
        if (entity.attributes[i].get(*tracked.object) != tracked.snapshot[i])
            return true;
    }
    return false;
}

// operator[] creates an empty state on first use, so even a read adds an entry for the entity.
ModelContext::EntityState& ModelContext::state(const EntityDescriptor& entity)
{
    return m_entities[&entity];
}

// An object from another context or not yet saved (key 0) is never tracked. The canonical map is
// checked first; an alias shares its key with a canonical object, so aliases need a scan by
// identity.
ModelContext::Tracked* ModelContext::findTracked(const PersistentModel& object)
{
    if (object.m_context != this || object.m_primaryKey == 0)
        return nullptr;
    EntityState& entityState = state(object.entityDescriptor());
    const auto found = entityState.canonical.find(object.m_primaryKey);
    if (found != entityState.canonical.end() && found->second.object.get() == &object)
        return &found->second;
    for (Tracked& alias : entityState.aliases) {
        if (alias.object.get() == &object)
            return &alias;
    }
    return nullptr;
}

// A null object is ignored. For an object already here, a pending deletion is taken back; a
// pending insert has key 0, so nothing changes and it is not queued twice. Objects of another
// context, deleted ones and ones with a key are refused.
void ModelContext::insert(const std::shared_ptr<PersistentModel>& object)
{
    if (!object)
        return;
    if (object->m_context == this) {
        // Inserting a row that is marked for deletion takes the deletion back.
        if (Tracked* tracked = findTracked(*object))
            tracked->pendingDelete = false;
        return;
    }
    if (object->m_context || object->m_isDeleted || object->m_primaryKey != 0) {
        qCWarning(lcPersistence, "Ignored insert of an object that belongs to another context");
        return;
    }
    object->m_context = this;
    m_inserted.push_back(object);
}

// A pending insert is simply dropped and detached, so it never reaches the store; a tracked object
// is only marked and is deleted by the next save. Objects of other contexts are ignored.
void ModelContext::remove(const std::shared_ptr<PersistentModel>& object)
{
    if (!object || object->m_context != this)
        return;
    const auto pending = std::find(m_inserted.begin(), m_inserted.end(), object);
    if (pending != m_inserted.end()) {
        detach(*object);
        m_inserted.erase(pending);
        return;
    }
    if (Tracked* tracked = findTracked(*object))
        tracked->pendingDelete = true;
}

// Uses find rather than state() so that this const check adds no entry; pending inserts, marked
// deletions and changed objects all count.
bool ModelContext::hasPendingChanges(const EntityDescriptor& entity) const
{
    for (const auto& object : m_inserted) {
        if (&object->entityDescriptor() == &entity)
            return true;
    }
    const auto found = m_entities.find(&entity);
    if (found == m_entities.end())
        return false;
    for (const auto& [key, tracked] : found->second.canonical) {
        if (tracked.pendingDelete || isDirty(tracked))
            return true;
    }
    for (const Tracked& tracked : found->second.aliases) {
        if (tracked.pendingDelete || isDirty(tracked))
            return true;
    }
    return false;
}

bool ModelContext::hasChanges() const
{
    if (!m_inserted.empty())
        return true;
    for (const auto& [entity, entityState] : m_entities) {
        if (hasPendingChanges(*entity))
            return true;
    }
    return false;
}

// Drops tracking for objects nothing else holds and that carry no unsaved change; nothing is lost,
// since a later fetch loads them again from their rows.
void ModelContext::releaseUnusedObjects()
{
    auto releasable = [](const Tracked& tracked) {
        return tracked.object.use_count() == 1 && !tracked.pendingDelete && !isDirty(tracked);
    };
    for (auto& [entity, entityState] : m_entities) {
        std::erase_if(entityState.canonical, [&](const auto& entry) { return releasable(entry.second); });
        std::erase_if(entityState.aliases, releasable);
    }
}

// Prepares on first use and keeps the statement in the slot; after a failed prepare the slot stays
// invalid, so the next call tries again.
Result<SqliteStatement*, StoreError> ModelContext::cachedStatement(
    SqliteStatement& slot, const QByteArray& sql, StoreError::Phase phase)
{
    if (!slot.isValid()) {
        auto prepared = m_database.prepare(sql, phase, true);
        if (!prepared)
            return prepared.error();
        slot = std::move(prepared.value());
    }
    return &slot;
}

// Keyed by SQL text, so each shape of conditions, sort and limit gets its own cached statement.
Result<SqliteStatement*, StoreError> ModelContext::cachedReadStatement(EntityState& entityState, const QByteArray& sql)
{
    auto slot = entityState.fetchStatements.find(sql);
    if (slot == entityState.fetchStatements.end())
        slot = entityState.fetchStatements.emplace(sql, SqliteStatement()).first;
    return cachedStatement(slot->second, sql, StoreError::Phase::read);
}

// Runs the SQL query, then lets objects in memory override their rows and, when changes are
// pending, adds changed and unsaved objects and sorts again.
Result<std::vector<std::shared_ptr<PersistentModel>>, StoreError> ModelContext::fetchObjects(
    const EntityDescriptor& entity, const Request& request)
{
    ResolvedRequest resolved;
    if (auto error = resolve(entity, request.conditions, request.sortBy, resolved))
        return *error;

    // Releasing first keeps the canonical map to objects still in use or changed.
    releaseUnusedObjects();
    EntityState& entityState = state(entity);
    const bool pending = hasPendingChanges(entity);
    // The limit can go to SQLite only when its rows are exactly what the fetch returns.
    const bool limitInSql = request.fetchLimit && !request.predicate && !pending;

    const QByteArray sql = selectSql(entity, request.conditions, request.sortBy, resolved, limitInSql);
    auto prepared = cachedReadStatement(entityState, sql);
    if (!prepared)
        return prepared.error();
    SqliteStatement& select = *prepared.value();
    StatementUse use(select);

    // Binding order follows selectSql: condition values, then the limit.
    int parameter = 1;
    for (const FetchCondition& condition : request.conditions)
        select.bind(parameter++, condition.value);
    if (limitInSql)
        select.bindInt64(parameter, std::max(0, *request.fetchLimit));

    // Checks conditions against the values an object holds now, then the caller's predicate.
    auto matches = [&](const PersistentModel& object) {
        for (size_t i = 0; i < request.conditions.size(); ++i) {
            const AttributeDescriptor& attribute
                = entity.attributes[static_cast<size_t>(resolved.conditionAttributes[i])];
            if (!conditionHolds(attribute.get(object), request.conditions[i].comparison, request.conditions[i].value))
                return false;
        }
        return !request.predicate || request.predicate(object);
    };

    std::vector<std::shared_ptr<PersistentModel>> results;
    // Keys SQL already returned, collected only when changes are pending, so the second pass does
    // not add those objects twice.
    std::unordered_set<qint64> seen;
    const int columnCount = static_cast<int>(entity.attributes.size());
    for (;;) {
        const int code = select.step();
        if (code == SQLITE_DONE)
            break;
        if (code != SQLITE_ROW)
            return m_database.lastError(code, StoreError::Phase::read);
        const qint64 key = select.columnInt64(0);
        if (pending)
            seen.insert(key);
        const auto known = entityState.canonical.find(key);
        if (known != entityState.canonical.end()) {
            // The object in memory wins over the row: it may carry changes not saved yet.
            if (known->second.pendingDelete)
                continue;
            // Without pending changes a tracked object holds its row's values, which SQL has
            // already filtered, so only the predicate remains to check.
            if ((pending || request.predicate) && !matches(*known->second.object))
                continue;
            results.push_back(known->second.object);
            continue;
        }
        // A new row becomes canonical before the predicate runs, so an object filtered out stays
        // tracked until the next release.
        std::shared_ptr<PersistentModel> object = entity.make();
        for (int i = 0; i < columnCount; ++i)
            entity.attributes[static_cast<size_t>(i)].set(*object, select.column(i + 1));
        object->m_primaryKey = key;
        object->m_context = this;
        entityState.canonical.emplace(key, Tracked { object, valuesOf(*object), false });
        if (request.predicate && !request.predicate(*object))
            continue;
        results.push_back(std::move(object));
    }

    if (pending) {
        // Changed objects whose stored row lies outside the conditions, and inserts not saved yet.
        for (const auto& [key, tracked] : entityState.canonical) {
            // Adds changed objects whose stored row failed the SQL conditions but whose current
            // values pass them.
            if (!seen.contains(key) && !tracked.pendingDelete && isDirty(tracked) && matches(*tracked.object))
                results.push_back(tracked.object);
        }
        for (const auto& object : m_inserted) {
            if (&object->entityDescriptor() == &entity && matches(*object))
                results.push_back(object);
        }

        // Sort values are read once per object; position picks the object back out of results.
        struct SortKey {
            std::vector<SqlValue> values;
            qint64 primaryKey;
            size_t position;
        };
        std::vector<SortKey> keys;
        keys.reserve(results.size());
        for (size_t i = 0; i < results.size(); ++i) {
            SortKey key { {}, results[i]->m_primaryKey, i };
            for (int attributeIndex : resolved.sortAttributes)
                key.values.push_back(entity.attributes[static_cast<size_t>(attributeIndex)].get(*results[i]));
            keys.push_back(std::move(key));
        }
        // Reproduces the SQL order in memory. Stored rows come before unsaved ones, which all have
        // key 0, and stable_sort keeps those in insertion order; equal sort values with keys 7 and
        // 0 put key 7 first.
        std::stable_sort(keys.begin(), keys.end(), [&](const SortKey& lhs, const SortKey& rhs) {
            for (size_t i = 0; i < request.sortBy.size(); ++i) {
                int order = compareSqlValues(lhs.values[i], rhs.values[i]);
                if (request.sortBy[i].order == SortOrder::reverse)
                    order = -order;
                if (order != 0)
                    return order < 0;
            }
            // Rows not saved yet follow the stored ones, in the order they were inserted.
            const bool lhsStored = lhs.primaryKey != 0;
            const bool rhsStored = rhs.primaryKey != 0;
            if (lhsStored != rhsStored)
                return lhsStored;
            return lhs.primaryKey < rhs.primaryKey;
        });
        std::vector<std::shared_ptr<PersistentModel>> sorted;
        sorted.reserve(results.size());
        for (const SortKey& key : keys)
            sorted.push_back(std::move(results[key.position]));
        results = std::move(sorted);
    }

    // The limit applies only after merging and sorting, when it could not go to SQLite.
    if (request.fetchLimit && !limitInSql && results.size() > static_cast<size_t>(std::max(0, *request.fetchLimit)))
        results.resize(static_cast<size_t>(std::max(0, *request.fetchLimit)));
    return results;
}

// Counts matching rows and, if an attribute is named, totals its numeric values, with unsaved
// changes taken into account.
Result<ModelContext::Aggregate, StoreError> ModelContext::aggregateRows(
    const EntityDescriptor& entity, const std::vector<FetchCondition>& conditions, const char* sumAttribute)
{
    ResolvedRequest resolved;
    if (auto error = resolve(entity, conditions, {}, resolved))
        return *error;
    const int sumIndex = sumAttribute ? entity.indexOf(sumAttribute) : -1;
    if (sumAttribute && sumIndex < 0) {
        return StoreError(StoreError::Kind::invalidRequest,
            QStringLiteral("%1 has no attribute %2").arg(QLatin1String(entity.name), QLatin1String(sumAttribute)));
    }
    // Integers and reals count by value and anything else as zero, so 2, 2.5 and NULL total 4.5.
    auto numeric = [](const SqlValue& value) {
        if (const auto* integer = std::get_if<qint64>(&value))
            return static_cast<double>(*integer);
        if (const auto* real = std::get_if<double>(&value))
            return *real;
        return 0.0;
    };

    Aggregate aggregate;
    // With pending changes the fetch path merges in-memory objects; only the conditions are
    // passed, so the count covers every match.
    if (hasPendingChanges(entity)) {
        auto objects = fetchObjects(entity, Request { conditions, {}, std::nullopt, {} });
        if (!objects)
            return objects.error();
        aggregate.count = static_cast<qint64>(objects->size());
        if (sumIndex >= 0) {
            for (const auto& object : *objects)
                aggregate.sum += numeric(entity.attributes[static_cast<size_t>(sumIndex)].get(*object));
        }
        return aggregate;
    }

    // TOTAL() is 0.0 over no rows, where SUM() would be NULL.
    QByteArray sql = "SELECT COUNT(*), ";
    // Without a sum attribute a literal 0 keeps the result at two columns.
    sql += sumIndex >= 0 ? "TOTAL(" + entity.attributes[static_cast<size_t>(sumIndex)].column + ")" : QByteArray("0");
    sql += " FROM " + entity.table;
    for (size_t i = 0; i < conditions.size(); ++i) {
        sql += i == 0 ? " WHERE " : " AND ";
        sql += entity.attributes[static_cast<size_t>(resolved.conditionAttributes[i])].column;
        sql += comparisonOperator(conditions[i].comparison);
    }
    // Shares the per-entity cache of fetch statements, keyed by this SQL text.
    auto prepared = cachedReadStatement(state(entity), sql);
    if (!prepared)
        return prepared.error();
    SqliteStatement& select = *prepared.value();
    StatementUse use(select);
    int parameter = 1;
    for (const FetchCondition& condition : conditions)
        select.bind(parameter++, condition.value);
    // An aggregate without GROUP BY yields exactly one row, so anything other than a row is an
    // error.
    const int code = select.step();
    if (code != SQLITE_ROW)
        return m_database.lastError(code, StoreError::Phase::read);
    aggregate.count = select.columnInt64(0);
    aggregate.sum = numeric(select.column(1));
    return aggregate;
}

// With nothing pending no transaction is opened.
Status<StoreError> ModelContext::save()
{
    if (!hasChanges())
        return Success {};

    // What was written, kept until COMMIT succeeds, since only then may the tracked state change.
    std::vector<SavedUpdate> updates;
    std::vector<SavedInsert> inserts;
    // BEGIN IMMEDIATE takes SQLite's write lock at the start, so a busy store fails here rather
    // than in the middle of the writes.
    if (auto begun = m_database.execute("BEGIN IMMEDIATE", StoreError::Phase::write); !begun)
        return begun.error();
    auto written = writePendingChanges(updates, inserts);
    if (written)
        written = m_database.execute("COMMIT", StoreError::Phase::write);
    if (!written) {
        // Nothing of the failed attempt reaches the file; every change stays pending for the next save.
        if (m_database.inTransaction())
            static_cast<void>(m_database.execute("ROLLBACK", StoreError::Phase::write));
        return written.error();
    }
    applySavedChanges(updates, inserts);
    releaseUnusedObjects();
    return Success {};
}

// Writes deletions, updates and inserts in that order and stops at the first error; it changes no
// tracking state and only fills the two vectors.
Status<StoreError> ModelContext::writePendingChanges(
    std::vector<SavedUpdate>& updates, std::vector<SavedInsert>& inserts)
{
    // Steps to completion and discards any rows.
    auto run = [this](SqliteStatement& statement) -> Status<StoreError> {
        StatementUse use(statement);
        int code = SQLITE_ROW;
        while (code == SQLITE_ROW)
            code = statement.step();
        if (code != SQLITE_DONE)
            return m_database.lastError(code, StoreError::Phase::write);
        return Success {};
    };

    // Deletions first, so that a row deleted and inserted again in one save ends up inserted.
    for (auto& [entity, entityState] : m_entities) {
        auto deleteOne = [&](Tracked& tracked) -> Status<StoreError> {
            // The SQL text is built on each call but prepared only once per entity.
            auto prepared = cachedStatement(entityState.deleteStatement, deleteSql(*entity), StoreError::Phase::write);
            if (!prepared)
                return prepared.error();
            prepared.value()->bindInt64(1, tracked.object->m_primaryKey);
            return run(*prepared.value());
        };
        for (auto& [key, tracked] : entityState.canonical) {
            if (tracked.pendingDelete) {
                if (auto done = deleteOne(tracked); !done)
                    return done;
            }
        }
        for (Tracked& tracked : entityState.aliases) {
            if (tracked.pendingDelete) {
                if (auto done = deleteOne(tracked); !done)
                    return done;
            }
        }
    }

    for (auto& [entity, entityState] : m_entities) {
        auto updateOne = [&](Tracked& tracked) -> Status<StoreError> {
            // Marked objects are deleted, not updated, and unchanged ones need no write.
            if (tracked.pendingDelete || !isDirty(tracked))
                return Success {};
            auto prepared = cachedStatement(entityState.updateStatement, updateSql(*entity), StoreError::Phase::write);
            if (!prepared)
                return prepared.error();
            SqliteStatement& update = *prepared.value();
            std::vector<SqlValue> values = valuesOf(*tracked.object);
            int parameter = 1;
            for (const SqlValue& value : values)
                update.bind(parameter++, value);
            update.bindInt64(parameter, tracked.object->m_primaryKey);
            if (auto done = run(update); !done)
                return done;
            // Keeps a pointer to the tracking entry, which applySavedChanges uses after COMMIT.
            updates.push_back(SavedUpdate { &tracked, std::move(values) });
            return Success {};
        };
        for (auto& [key, tracked] : entityState.canonical) {
            if (auto done = updateOne(tracked); !done)
                return done;
        }
        for (Tracked& tracked : entityState.aliases) {
            if (auto done = updateOne(tracked); !done)
                return done;
        }
    }

    for (const auto& object : m_inserted) {
        const EntityDescriptor& entity = object->entityDescriptor();
        EntityState& entityState = state(entity);
        auto prepared = cachedStatement(entityState.insertStatement, insertSql(entity), StoreError::Phase::write);
        if (!prepared)
            return prepared.error();
        SqliteStatement& insert = *prepared.value();
        StatementUse use(insert);
        int parameter = 1;
        for (const SqlValue& value : valuesOf(*object))
            insert.bind(parameter++, value);
        // RETURNING must give the stored row; a finished step without one is reported as an
        // internal error.
        int code = insert.step();
        if (code != SQLITE_ROW)
            return m_database.lastError(code == SQLITE_DONE ? SQLITE_INTERNAL : code, StoreError::Phase::write);
        // The row as stored: an insert merged into an existing row may have kept some of its values.
        SavedInsert saved { object, insert.columnInt64(0), {} };
        for (int i = 0; i < static_cast<int>(entity.attributes.size()); ++i)
            saved.values.push_back(insert.column(i + 1));
        // Stepping to the end finishes the statement before it is reset.
        while (code == SQLITE_ROW)
            code = insert.step();
        if (code != SQLITE_DONE)
            return m_database.lastError(code, StoreError::Phase::write);
        inserts.push_back(std::move(saved));
    }
    return Success {};
}

// Runs only after COMMIT and brings tracking in line with the file.
void ModelContext::applySavedChanges(std::vector<SavedUpdate>& updates, std::vector<SavedInsert>& inserts)
{
    // What each written row holds now, in the order the rows were written; the last write wins.
    std::map<std::pair<const EntityDescriptor*, qint64>, std::vector<SqlValue>> rows;
    for (SavedUpdate& update : updates) {
        const PersistentModel& object = *update.tracked->object;
        // Later writes to the same entity and key replace earlier ones in this map.
        rows[{ &object.entityDescriptor(), object.m_primaryKey }] = update.values;
        update.tracked->snapshot = std::move(update.values);
    }

    for (auto& [entity, entityState] : m_entities) {
        std::unordered_set<qint64> deletedKeys;
        for (const auto& [key, tracked] : entityState.canonical) {
            if (tracked.pendingDelete)
                deletedKeys.insert(key);
        }
        for (const Tracked& tracked : entityState.aliases) {
            if (tracked.pendingDelete)
                deletedKeys.insert(tracked.object->m_primaryKey);
        }
        // Every object sharing a deleted key, canonical or alias, is marked deleted and detached.
        auto forget = [&](const Tracked& tracked) {
            if (!deletedKeys.contains(tracked.object->m_primaryKey))
                return false;
            tracked.object->m_isDeleted = true;
            detach(*tracked.object);
            return true;
        };
        std::erase_if(entityState.canonical, [&](const auto& entry) { return forget(entry.second); });
        std::erase_if(entityState.aliases, forget);
    }

    // The returned key replaces 0, and the values as stored become the snapshot.
    for (SavedInsert& saved : inserts) {
        const EntityDescriptor& entity = saved.object->entityDescriptor();
        EntityState& entityState = state(entity);
        saved.object->m_primaryKey = saved.primaryKey;
        rows[{ &entity, saved.primaryKey }] = saved.values;
        // An insert that met a stored row by its unique attribute stays tracked beside that row's object.
        if (entityState.canonical.contains(saved.primaryKey))
            entityState.aliases.push_back(Tracked { saved.object, std::move(saved.values), false });
        else
            entityState.canonical.emplace(saved.primaryKey, Tracked { saved.object, std::move(saved.values), false });
    }
    // Every pending insert is now tracked under its key.
    m_inserted.clear();

    // Every object of a written row shows what the row holds, including values the store kept.
    for (const auto& [row, values] : rows) {
        const auto& [entity, key] = row;
        EntityState& entityState = state(*entity);
        auto refresh = [&](Tracked& tracked) {
            for (size_t i = 0; i < entity->attributes.size(); ++i)
                entity->attributes[i].set(*tracked.object, values[i]);
            // Compare later changes with the values as the object holds them: SQLite may hand back
            // an integral REAL as an INTEGER, which would otherwise look like a change forever.
            tracked.snapshot = valuesOf(*tracked.object);
        };
        // Refreshes both the canonical object and every alias of the row, so an object whose row
        // was changed through a merged insert sees the values the store kept.
        if (const auto canonical = entityState.canonical.find(key); canonical != entityState.canonical.end())
            refresh(canonical->second);
        for (Tracked& alias : entityState.aliases) {
            if (alias.object->m_primaryKey == key)
                refresh(alias);
        }
    }
}
