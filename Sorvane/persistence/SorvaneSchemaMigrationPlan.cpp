/*
 * Builds, once, the migration plan: schema version 1 alone, with no migration stages.
 */
#include "persistence/SorvaneSchemaMigrationPlan.h"

#include "persistence/SorvaneSchemaV1.h"

const SchemaMigrationPlan& SorvaneSchemaMigrationPlan::plan()
{
    static const SchemaMigrationPlan plan { { &SorvaneSchemaV1::schema() }, {} };
    return plan;
}
