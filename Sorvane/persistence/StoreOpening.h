#pragma once

#include "model/Result.h"
#include "persistence/StoreLock.h"

#include <QString>
#include <functional>
#include <memory>

class Clock;
class FileOperations;
class ModelContainer;
class UserDefaults;

// The launch's one way to open the store: locate it (importing a legacy store the first time), lock
// it against a second process, open it, and replace a store that can never open with a fresh one.
namespace StoreOpening {

struct OpenedStore {
    QString path;
    // Held for the whole run; releasing it lets another process open the store.
    StoreLock lock;
    std::unique_ptr<ModelContainer> container;
    bool didResetCorruptStore { false };
};

// Why the launch must stop; the caller ends the process with this message.
struct FatalStop {
    QString message;
};

using ProcessLog = std::function<void(const QString& line)>;

// Writes a line to the process's standard error.
void writeToStandardError(const QString& line);

Result<OpenedStore, FatalStop> openProductionStore(FileOperations& files, const Clock& clock, UserDefaults& defaults,
    const ProcessLog& processLog = writeToStandardError);

}
