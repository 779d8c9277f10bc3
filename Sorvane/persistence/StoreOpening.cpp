#include "persistence/StoreOpening.h"

#include "model/UserDefaults.h"
#include "persistence/ModelContainer.h"
#include "persistence/PersistenceStoreLocator.h"
#include "persistence/SorvaneSchemaMigrationPlan.h"
#include "persistence/SorvaneSchemaV1.h"

#include <cstdio>

namespace StoreOpening {

namespace {

Result<std::unique_ptr<ModelContainer>, StoreError> openContainer(const QString& path)
{
    return ModelContainer::open(path, SorvaneSchemaV1::schema(), SorvaneSchemaMigrationPlan::plan());
}

}

void writeToStandardError(const QString& line)
{
    std::fprintf(stderr, "%s\n", qUtf8Printable(line));
    std::fflush(stderr);
}

Result<OpenedStore, FatalStop> openProductionStore(
    FileOperations& files, const Clock& clock, UserDefaults& defaults, const ProcessLog& processLog)
{
    auto location = PersistenceStoreLocator::storeURL(files, clock);
    if (!location)
        return FatalStop { location.error().message };
    const QString path = *location;

    auto lock = StoreLock::acquire(path);
    if (!lock)
        return FatalStop { lock.error().description };

    auto first = openContainer(path);
    if (first)
        return OpenedStore { path, std::move(lock).value(), std::move(first).value(), false };

    const StoreError& firstError = first.error();
    // A store that is only busy, locked or unreadable may hold good data: never move it aside.
    if (!firstError.isUnopenableStore()) {
        return FatalStop { QStringLiteral("Could not create ModelContainer: %1 (the store at %2 was left in place)")
                               .arg(firstError.localizedDescription(), path) };
    }
    if (!PersistenceStoreLocator::quarantineStore(path, files, clock))
        return FatalStop { QStringLiteral("Could not create ModelContainer: ") + firstError.localizedDescription() };

    processLog(QStringLiteral("[Sorvane] Store failed to open (%1); quarantined and starting fresh.")
                   .arg(firstError.localizedDescription()));
    defaults.setBool(QStringLiteral("didResetCorruptStore"), true);

    auto second = openContainer(path);
    if (!second) {
        return FatalStop { QStringLiteral("Could not create ModelContainer even after quarantining the corrupt store: ")
            + second.error().localizedDescription() };
    }
    return OpenedStore { path, std::move(lock).value(), std::move(second).value(), true };
}

}
