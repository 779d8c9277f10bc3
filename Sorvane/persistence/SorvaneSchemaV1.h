#pragma once

#include "persistence/VersionedSchema.h"

// The store's schema, version 1.0.0: the seven persisted models in this order.
struct SorvaneSchemaV1 {
    static constexpr SchemaVersion versionIdentifier { 1, 0, 0 };
    static const VersionedSchema& schema();
};
