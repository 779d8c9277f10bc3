/*
 * Builds, on first call, the version 1.0.0 schema listing the seven stored entity descriptors in a
 * fixed order.
 */
#include "persistence/SorvaneSchemaV1.h"

#include "persistence/StoredDailySummary.h"
#include "persistence/StoredFocusSession.h"
#include "persistence/StoredMetrics.h"
#include "persistence/StoredPassedPrompt.h"
#include "persistence/StoredRecoverySession.h"
#include "persistence/StoredReflection.h"
#include "persistence/StoredSettings.h"

const VersionedSchema& SorvaneSchemaV1::schema()
{
    // A function-local static is initialized once and thread-safely, so every call returns the
    // same object.
    static const VersionedSchema schema {
        versionIdentifier,
        {
            &StoredFocusSession::entity(),
            &StoredRecoverySession::entity(),
            &StoredPassedPrompt::entity(),
            &StoredDailySummary::entity(),
            &StoredSettings::entity(),
            &StoredReflection::entity(),
            &StoredMetrics::entity(),
        },
    };
    return schema;
}
