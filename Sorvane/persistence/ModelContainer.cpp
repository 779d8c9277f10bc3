/*
 * Opens a SQLite store file for a versioned schema and hands back a container whose main context
 * works on that connection. Opening follows a fixed path: create the file with owner-only
 * permissions, open and harden the connection, then read the schema objects, application id and
 * user version, and run a quick integrity check. A fresh file gets the schema built in one
 * transaction; an older one is migrated stage by stage; a newer or foreign one is refused. Last,
 * the structure must match the schema exactly before the journal is switched to write-ahead
 * logging. Each helper reports failures as a StoreError of the open phase.
 */
#include "persistence/ModelContainer.h"

#include "model/Logging.h"
#include "persistence/EntityDescriptor.h"
#include "persistence/ModelContext.h"

#include <QFile>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <set>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using Phase = StoreError::Phase;

StoreError incompatible(const QString& description)
{
    return StoreError(StoreError::Kind::incompatibleSchema, description);
}

// Returns the first column of the first row; a statement that yields no row reads as 0.
Result<qint64, StoreError> readInteger(const SqliteDatabase& database, const char* sql)
{
    auto statement = database.prepare(sql, Phase::open);
    if (!statement)
        return statement.error();
    const int code = statement->step();
    if (code == SQLITE_ROW)
        return statement->columnInt64(0);
    if (code == SQLITE_DONE)
        return qint64 { 0 };
    return database.lastError(code, Phase::open);
}

struct SchemaObject {
    QString type;
    QString name;
};

// Includes SQLite's own objects. Any step result other than a row or the end discards the partial
// list and returns an error.
Result<std::vector<SchemaObject>, StoreError> readSchemaObjects(const SqliteDatabase& database)
{
    auto statement = database.prepare("SELECT type, name FROM sqlite_schema", Phase::open);
    if (!statement)
        return statement.error();
    std::vector<SchemaObject> objects;
    for (;;) {
        const int code = statement->step();
        if (code == SQLITE_DONE)
            return objects;
        if (code != SQLITE_ROW)
            return database.lastError(code, Phase::open);
        objects.push_back(SchemaObject { statement->columnText(0), statement->columnText(1) });
    }
}

bool isInternal(const SchemaObject& object)
{
    // SQLite reserves the "sqlite_" prefix for its own objects, such as the automatic index behind
    // a UNIQUE column, so these are neither expected nor refused.
    return object.name.startsWith(QLatin1String("sqlite_"));
}

QByteArray createTableSql(const EntityDescriptor& entity)
{
    // Columns follow attribute order, which checkColumns relies on. For example, an attribute
    // "mode" with unique set and defaultSql "'balanced'" adds ", ZMODE <type> NOT NULL UNIQUE
    // DEFAULT 'balanced'", where the type name comes from sqlTypeName.
    QByteArray sql = "CREATE TABLE " + entity.table + " (Z_PK INTEGER PRIMARY KEY";
    for (const AttributeDescriptor& attribute : entity.attributes) {
        sql += ", " + attribute.column + ' ' + sqlTypeName(attribute.type);
        if (!attribute.isOptional)
            sql += " NOT NULL";
        if (attribute.options.unique)
            sql += " UNIQUE";
        if (attribute.options.defaultSql)
            sql += QByteArray(" DEFAULT ") + attribute.options.defaultSql;
    }
    // STRICT makes SQLite refuse a value of the wrong type instead of storing it quietly.
    return sql + ") STRICT";
}

QByteArray createIndexSql(const EntityDescriptor& entity, const AttributeDescriptor& attribute)
{
    return "CREATE INDEX " + entity.indexName(attribute) + " ON " + entity.table + " (" + attribute.column + ")";
}

Status<StoreError> run(const SqliteDatabase& database, const QByteArray& sql)
{
    auto statement = database.prepare(sql, Phase::open);
    if (!statement)
        return statement.error();
    int code = SQLITE_ROW;
    while (code == SQLITE_ROW)
        code = statement->step();
    if (code != SQLITE_DONE)
        return database.lastError(code, Phase::open);
    return Success {};
}

// Runs `body` in one write transaction; on failure nothing of it stays in the file.
template<typename Body> Status<StoreError> inTransaction(const SqliteDatabase& database, Body body)
{
    // IMMEDIATE takes the write lock when the transaction begins, so a competing writer is met,
    // under the busy timeout, before the body runs rather than partway through it.
    if (auto begun = database.execute("BEGIN IMMEDIATE", Phase::open); !begun)
        return begun;
    Status<StoreError> result = body();
    if (result)
        result = database.execute("COMMIT", Phase::open);
    // SQLite can already have rolled back by itself after some errors; ROLLBACK is sent only while
    // a transaction is still open. Its own result is dropped so the first error is the one
    // returned.
    if (!result && database.inTransaction())
        static_cast<void>(database.execute("ROLLBACK", Phase::open));
    return result;
}

Status<StoreError> setVersionPragmas(const SqliteDatabase& database, SchemaVersion version)
{
    // PRAGMA takes no bound parameters; both numbers are constants of this build.
    const QByteArray applicationId = "PRAGMA application_id = " + QByteArray::number(ModelContainer::applicationId);
    const QByteArray userVersion = "PRAGMA user_version = " + QByteArray::number(version.storedValue());
    if (auto done = run(database, applicationId); !done)
        return done;
    return run(database, userVersion);
}

Status<StoreError> createSchema(const SqliteDatabase& database, const VersionedSchema& schema)
{
    for (const EntityDescriptor* entity : schema.models) {
        if (auto done = run(database, createTableSql(*entity)); !done)
            return done;
        for (const AttributeDescriptor& attribute : entity->attributes) {
            if (!attribute.options.indexed)
                continue;
            if (auto done = run(database, createIndexSql(*entity, attribute)); !done)
                return done;
        }
    }
    return setVersionPragmas(database, schema.versionIdentifier);
}

Status<StoreError> checkColumns(const SqliteDatabase& database, const EntityDescriptor& entity)
{
    auto statement
        = database.prepare("SELECT name, type, \"notnull\", pk, dflt_value FROM pragma_table_info(?1)", Phase::open);
    if (!statement)
        return statement.error();
    statement->bindText(1, QString::fromLatin1(entity.table));

    struct Column {
        QString name;
        QString type;
        bool notNull;
        bool primaryKey;
        SqlValue defaultValue;
    };
    // Z_PK is expected first and reported with notnull 0, since it was declared INTEGER PRIMARY
    // KEY without NOT NULL.
    std::vector<Column> expected { { QStringLiteral("Z_PK"), QStringLiteral("INTEGER"), false, true, {} } };
    for (const AttributeDescriptor& attribute : entity.attributes) {
        // SQLite reports a default as its SQL text, so a literal "'balanced'" is compared with its
        // quotes kept. No default is compared as null.
        expected.push_back(Column { QString::fromLatin1(attribute.column),
            QString::fromLatin1(sqlTypeName(attribute.type)), !attribute.isOptional, false,
            attribute.options.defaultSql ? SqlValue(QString::fromLatin1(attribute.options.defaultSql)) : SqlValue() });
    }

    size_t index = 0;
    for (;;) {
        const int code = statement->step();
        if (code == SQLITE_DONE)
            break;
        if (code != SQLITE_ROW)
            return database.lastError(code, Phase::open);
        const QString name = statement->columnText(0);
        // A stored column beyond the expected ones.
        if (index >= expected.size())
            return incompatible(
                QStringLiteral("Table %1 has an unexpected column %2").arg(QLatin1String(entity.table), name));
        const Column& column = expected[index++];
        const bool same = name == column.name && statement->columnText(1) == column.type
            && (statement->columnInt64(2) != 0) == column.notNull
            && (statement->columnInt64(3) != 0) == column.primaryKey && statement->column(4) == column.defaultValue;
        if (!same)
            return incompatible(QStringLiteral("Column %1 of table %2 does not match this build")
                                    .arg(name, QLatin1String(entity.table)));
    }
    // The table ended before every expected column appeared; the first missing one is named.
    if (index != expected.size())
        return incompatible(
            QStringLiteral("Table %1 lacks column %2").arg(QLatin1String(entity.table), expected[index].name));
    return Success {};
}

Status<StoreError> checkUnique(const SqliteDatabase& database, const EntityDescriptor& entity)
{
    const AttributeDescriptor* unique = entity.uniqueAttribute();
    if (!unique)
        return Success {};
    // Finds the unique indexes that cover the column, including the automatic index a UNIQUE
    // constraint creates. Only the attribute that uniqueAttribute returns is checked.
    auto statement = database.prepare("SELECT COUNT(*) FROM pragma_index_list(?1) AS list "
                                      "JOIN pragma_index_info(list.name) AS info "
                                      "WHERE list.\"unique\" = 1 AND info.name = ?2",
        Phase::open);
    if (!statement)
        return statement.error();
    statement->bindText(1, QString::fromLatin1(entity.table));
    statement->bindText(2, QString::fromLatin1(unique->column));
    const int code = statement->step();
    if (code != SQLITE_ROW)
        return database.lastError(code, Phase::open);
    if (statement->columnInt64(0) == 0)
        return incompatible(QStringLiteral("Column %1 of table %2 is not unique")
                                .arg(QLatin1String(unique->column), QLatin1String(entity.table)));
    return Success {};
}

// The store must hold exactly this schema's tables, columns and indexes. Anything else (a trigger,
// a view, a foreign table) did not come from this program and is refused rather than run.
Status<StoreError> checkStructure(
    const SqliteDatabase& database, const VersionedSchema& schema, const std::vector<SchemaObject>& objects)
{
    // The names this schema creates: each entity's table and an index for every indexed attribute.
    std::set<QString> tables;
    std::set<QString> indexes;
    for (const EntityDescriptor* entity : schema.models) {
        tables.insert(QString::fromLatin1(entity->table));
        for (const AttributeDescriptor& attribute : entity->attributes) {
            if (attribute.options.indexed)
                indexes.insert(QString::fromLatin1(entity->indexName(attribute)));
        }
    }
    std::set<QString> foundTables;
    std::set<QString> foundIndexes;
    // Every object that is not SQLite's own must be an expected table or index; the first one that
    // is not ends the check.
    for (const SchemaObject& object : objects) {
        if (isInternal(object))
            continue;
        if (object.type == QLatin1String("table") && tables.contains(object.name))
            foundTables.insert(object.name);
        else if (object.type == QLatin1String("index") && indexes.contains(object.name))
            foundIndexes.insert(object.name);
        else
            return incompatible(QStringLiteral("The store holds an unexpected %1 %2").arg(object.type, object.name));
    }
    // With no extras left, unequal sets mean something expected is missing.
    if (foundTables != tables)
        return incompatible(
            QStringLiteral("The store lacks tables of schema %1").arg(schema.versionIdentifier.toString()));
    if (foundIndexes != indexes)
        return incompatible(
            QStringLiteral("The store lacks indexes of schema %1").arg(schema.versionIdentifier.toString()));
    // Columns and uniqueness are checked only after the object names match.
    for (const EntityDescriptor* entity : schema.models) {
        if (auto done = checkColumns(database, *entity); !done)
            return done;
        if (auto done = checkUnique(database, *entity); !done)
            return done;
    }
    return Success {};
}

Status<StoreError> migrate(
    const SqliteDatabase& database, const SchemaMigrationPlan& plan, SchemaVersion from, SchemaVersion to)
{
    // The stored version must belong to some schema in the plan, or no path could start from it.
    bool known = false;
    for (const VersionedSchema* schema : plan.schemas)
        known = known || schema->versionIdentifier == from;
    if (!known)
        return incompatible(
            QStringLiteral("Schema version %1 of the store is unknown to this build").arg(from.toString()));

    SchemaVersion version = from;
    while (version != to) {
        const MigrationStage* next = nullptr;
        // Takes the last stage in the plan whose start is the current version.
        for (const MigrationStage& stage : plan.stages) {
            if (stage.fromVersion == version)
                next = &stage;
        }
        if (!next)
            return incompatible(QStringLiteral("No migration leads from schema version %1 to %2")
                                    .arg(version.toString(), to.toString()));
        // A stage and its version bump commit together. For example, with a stored version of 1,
        // stages 1→2 and 2→3, and a target of 3, two transactions run, and a failure in the second
        // leaves the file at version 2.
        auto migrated = inTransaction(database, [&]() -> Status<StoreError> {
            if (auto done = next->migrate(database); !done)
                return done;
            return run(database, "PRAGMA user_version = " + QByteArray::number(next->toVersion.storedValue()));
        });
        if (!migrated) {
            qCWarning(lcPersistence, "Store migration from %s to %s failed: %s", qUtf8Printable(version.toString()),
                qUtf8Printable(next->toVersion.toString()), qUtf8Printable(migrated.error().localizedDescription()));
            return migrated;
        }
        qCInfo(lcPersistence, "Migrated store from schema %s to %s", qUtf8Printable(version.toString()),
            qUtf8Printable(next->toVersion.toString()));
        version = next->toVersion;
    }
    return Success {};
}

Status<StoreError> quickCheck(const SqliteDatabase& database)
{
    // With a limit of 1, the check reports at most one problem; a sound file yields the single row
    // "ok".
    auto statement = database.prepare("PRAGMA quick_check(1)", Phase::open);
    if (!statement)
        return statement.error();
    const int code = statement->step();
    if (code != SQLITE_ROW)
        return database.lastError(code, Phase::open);
    const QString verdict = statement->columnText(0);
    if (verdict != QLatin1String("ok"))
        return StoreError(
            StoreError::Kind::corrupt, QStringLiteral("The store failed its check: ") + verdict, SQLITE_CORRUPT);
    return Success {};
}

// New files get owner-only permissions; SQLite gives its sidecar files the same mode.
std::optional<StoreError> createStoreFile(const QByteArray& nativePath)
{
    struct stat info { };
    if (::stat(nativePath.constData(), &info) == 0 || errno != ENOENT)
        return std::nullopt;
    const int descriptor = ::open(nativePath.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (descriptor < 0) {
        // Another process created the file between the stat and the open; that file is used.
        if (errno == EEXIST)
            return std::nullopt;
        return StoreError(StoreError::Kind::unreadable,
            QStringLiteral("Could not create the store file: %1").arg(QString::fromLocal8Bit(std::strerror(errno))));
    }
    ::close(descriptor);
    return std::nullopt;
}

void configureConnection(sqlite3* handle, std::chrono::milliseconds busyTimeout)
{
    // Extended result codes give errors their detailed variants, such as a specific I/O failure.
    sqlite3_extended_result_codes(handle, 1);
    // Defensive mode blocks writes that can corrupt the file (writable_schema, raw page writes);
    // the store's schema may not call functions, run triggers or expand views of its own.
    sqlite3_db_config(handle, SQLITE_DBCONFIG_DEFENSIVE, 1, nullptr);
    sqlite3_db_config(handle, SQLITE_DBCONFIG_TRUSTED_SCHEMA, 0, nullptr);
    sqlite3_db_config(handle, SQLITE_DBCONFIG_ENABLE_TRIGGER, 0, nullptr);
    sqlite3_db_config(handle, SQLITE_DBCONFIG_ENABLE_VIEW, 0, nullptr);
    // While another connection holds a lock, calls wait up to this many milliseconds before
    // failing with a busy error.
    sqlite3_busy_timeout(handle, static_cast<int>(busyTimeout.count()));
}

}

ModelContainer::ModelContainer(QString path, SqliteDatabase database, const VersionedSchema& schema)
    : m_path(std::move(path))
    , m_database(std::move(database))
    , m_schema(schema)
    , m_mainContext(std::make_unique<ModelContext>(m_database))
{
}

// Dropping the context in the body runs it before any member is destroyed, so the context always
// goes before the connection it uses.
ModelContainer::~ModelContainer()
{
    m_mainContext.reset();
}

Result<std::unique_ptr<ModelContainer>, StoreError> ModelContainer::open(const QString& path,
    const VersionedSchema& schema, const SchemaMigrationPlan& plan, std::chrono::milliseconds busyTimeout)
{
    const QByteArray nativePath = QFile::encodeName(path);
    if (auto error = createStoreFile(nativePath))
        return *error;

    sqlite3* handle = nullptr;
    const int opened
        = sqlite3_open_v2(nativePath.constData(), &handle, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    // Wrapped before the result is checked, so the failure message can be read from the
    // connection.
    SqliteDatabase database(handle);
    if (opened != SQLITE_OK)
        return StoreError::fromSqlite(opened, database.lastErrorMessage(), Phase::open);
    // SQLite can open a write-protected file read-only even when asked for read-write; such a
    // store is refused.
    if (sqlite3_db_readonly(handle, "main") == 1)
        return StoreError(
            StoreError::Kind::unreadable, QStringLiteral("The store file is not writable"), SQLITE_READONLY);
    configureConnection(handle, busyTimeout);
    if (auto done = database.execute("PRAGMA trusted_schema = OFF", Phase::open); !done)
        return done.error();

    // The first reads of the file: a file that is no database or is damaged fails here.
    auto objects = readSchemaObjects(database);
    if (!objects)
        return objects.error();
    auto storedApplicationId = readInteger(database, "PRAGMA application_id");
    if (!storedApplicationId)
        return storedApplicationId.error();
    auto storedVersion = readInteger(database, "PRAGMA user_version");
    if (!storedVersion)
        return storedVersion.error();

    // A damaged page would make every later read or write of its table fail; such a file is no usable
    // store. Checked before anything is written to it.
    if (auto checked = quickCheck(database); !checked)
        return checked.error();

    auto isEmpty = [](const std::vector<SchemaObject>& list) {
        return std::none_of(list.begin(), list.end(), [](const SchemaObject& object) { return !isInternal(object); });
    };
    const bool fresh = *storedApplicationId == 0 && *storedVersion == 0 && isEmpty(*objects);
    if (fresh) {
        // WAL must be chosen before the first table is written.
        if (auto done = run(database, "PRAGMA journal_mode = WAL"); !done)
            return done.error();
        // The recheck and the schema creation share one write transaction, so two processes cannot
        // both create the schema.
        auto created = inTransaction(database, [&]() -> Status<StoreError> {
            // Another process may have created the store since the check above.
            auto again = readSchemaObjects(database);
            if (!again)
                return again.error();
            // Another process built the store in the meantime; the checks below judge its result
            // instead.
            if (!isEmpty(*again))
                return Success {};
            return createSchema(database, schema);
        });
        if (!created)
            return created.error();
        objects = readSchemaObjects(database);
        if (!objects)
            return objects.error();
        storedApplicationId = readInteger(database, "PRAGMA application_id");
        if (!storedApplicationId)
            return storedApplicationId.error();
        storedVersion = readInteger(database, "PRAGMA user_version");
        if (!storedVersion)
            return storedVersion.error();
    }

    // A plain SQLite file with tables of its own has application id 0 and is refused here.
    if (*storedApplicationId != applicationId)
        return incompatible(
            QStringLiteral("The file belongs to another application (application id %1)").arg(*storedApplicationId));
    const SchemaVersion current = schema.versionIdentifier;
    const SchemaVersion stored = SchemaVersion::fromStoredValue(static_cast<int>(*storedVersion));
    // A negative user version is refused too, with the same message.
    if (*storedVersion < 0 || stored > current)
        return incompatible(QStringLiteral("The store was written by a newer build (schema %1, this build reads %2)")
                                .arg(stored.toString(), current.toString()));
    if (stored < current) {
        if (auto done = migrate(database, plan, stored, current); !done)
            return done.error();
        // Migrations can add or drop tables and indexes, so the structure check needs a fresh
        // list.
        objects = readSchemaObjects(database);
        if (!objects)
            return objects.error();
    }
    if (auto done = checkStructure(database, schema, *objects); !done)
        return done.error();

    if (!fresh) {
        auto journal = database.prepare("PRAGMA journal_mode = WAL", Phase::open);
        if (!journal)
            return journal.error();
        const int code = journal->step();
        if (code != SQLITE_ROW)
            return database.lastError(code, Phase::open);
        if (journal->columnText(0) != QLatin1String("wal"))
            qCWarning(lcPersistence, "Store runs without a write-ahead log (journal mode %s)",
                qUtf8Printable(journal->columnText(0)));
    }

    // The checked connection moves into the container; the caller owns the result.
    return std::unique_ptr<ModelContainer>(new ModelContainer(path, std::move(database), schema));
}
