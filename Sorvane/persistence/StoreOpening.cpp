#include "persistence/StoreOpening.h"

#include "model/UserDefaults.h"
#include "persistence/FileOperations.h"
#include "persistence/ModelContainer.h"
#include "persistence/PersistenceStoreLocator.h"
#include "persistence/SorvaneSchemaMigrationPlan.h"
#include "persistence/SorvaneSchemaV1.h"

#include <QFileInfo>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <iterator>

namespace StoreOpening {

namespace {

Result<std::unique_ptr<ModelContainer>, StoreError> openInPlace(const QString& path)
{
    return ModelContainer::open(path, SorvaneSchemaV1::schema(), SorvaneSchemaMigrationPlan::plan());
}

bool hasSidecars(const QString& path, const FileOperations& files)
{
    return std::any_of(std::begin(PersistenceStoreLocator::sidecarSuffixes),
        std::end(PersistenceStoreLocator::sidecarSuffixes),
        [&](const char* suffix) { return files.exists(path + QLatin1String(suffix)); });
}

// Opens a private copy of the store and its log; the copy's verdict is the store's.
Status<StoreError> openCopy(const QString& path, FileOperations& files)
{
    auto cannotCheck = [](const QString& why) {
        return StoreError(StoreError::Kind::unreadable, QStringLiteral("Could not check the store: ") + why);
    };
    QTemporaryDir work(QFileInfo(path).absolutePath() + QLatin1Char('/')
        + QLatin1String(PersistenceStoreLocator::copyFolderPrefix) + QStringLiteral("XXXXXX"));
    if (!work.isValid())
        return cannotCheck(work.errorString());
    const QString copy = work.filePath(QStringLiteral("check.store"));
    if (auto copied = files.copy(path, copy); !copied)
        return cannotCheck(copied.error().description);
    const QString log = path + QStringLiteral("-wal");
    if (files.exists(log)) {
        if (auto copied = files.copy(log, copy + QStringLiteral("-wal")); !copied)
            return cannotCheck(copied.error().description);
    }
    auto opened = openInPlace(copy);
    if (!opened)
        return opened.error();
    return Success {};
}

// The first read of a store replays the log beside it, and that log may belong to another database
// (a sync tool or a partial restore can leave one); closing a connection then writes it into the
// store. So a store with sidecars is opened as a private copy first, and in place only when the copy
// is accepted: a refused store is moved aside exactly as it was found.
Result<std::unique_ptr<ModelContainer>, StoreError> openContainer(const QString& path, FileOperations& files)
{
    if (hasSidecars(path, files)) {
        if (auto checked = openCopy(path, files); !checked)
            return checked.error();
    }
    return openInPlace(path);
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

    auto first = openContainer(path, files);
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

    auto second = openContainer(path, files);
    if (!second) {
        return FatalStop { QStringLiteral("Could not create ModelContainer even after quarantining the corrupt store: ")
            + second.error().localizedDescription() };
    }
    return OpenedStore { path, std::move(lock).value(), std::move(second).value(), true };
}

}
