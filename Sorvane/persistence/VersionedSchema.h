#pragma once

#include "model/Result.h"
#include "persistence/StoreError.h"

#include <QString>
#include <functional>
#include <vector>

class SqliteDatabase;
struct EntityDescriptor;

struct SchemaVersion {
    int major { 0 };
    int minor { 0 };
    int patch { 0 };

    // The form kept in the store's user_version.
    constexpr int storedValue() const { return major * 1000000 + minor * 1000 + patch; }
    static constexpr SchemaVersion fromStoredValue(int value)
    {
        return SchemaVersion { value / 1000000, (value / 1000) % 1000, value % 1000 };
    }
    QString toString() const { return QStringLiteral("%1.%2.%3").arg(major).arg(minor).arg(patch); }
    constexpr auto operator<=>(const SchemaVersion&) const = default;
};

// One version of the store's schema: its models in order.
struct VersionedSchema {
    SchemaVersion versionIdentifier;
    std::vector<const EntityDescriptor*> models;
};

// Moves a store from one schema version to the next inside the opening transaction.
struct MigrationStage {
    SchemaVersion fromVersion;
    SchemaVersion toVersion;
    std::function<Status<StoreError>(const SqliteDatabase&)> migrate;
};

// The schemas a store may have been written with, oldest first, and the stages between them. The
// last schema is the one the program works with.
struct SchemaMigrationPlan {
    std::vector<const VersionedSchema*> schemas;
    std::vector<MigrationStage> stages;
};
