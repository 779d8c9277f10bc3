#pragma once

#include "persistence/VersionedSchema.h"

// Every schema a store may have been written with, and the stages between them. There is one
// schema so far and no stage.
struct SorvaneSchemaMigrationPlan {
    static const SchemaMigrationPlan& plan();
};
