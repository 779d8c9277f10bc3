#pragma once

#include "model/Result.h"
#include "persistence/ModelContainer.h"
#include "persistence/StoreError.h"

#include <QString>
#include <QTemporaryDir>
#include <memory>

class ModelContext;

// A store file of its own in a temporary folder, opened with the program's schema and plan.
class TestStore {
public:
    TestStore();
    ~TestStore();
    TestStore(const TestStore&) = delete;
    TestStore& operator=(const TestStore&) = delete;

    QString path() const;
    QString folder() const { return m_folder.path(); }

    // Opens (or reopens) the store; the previous container, with its objects, is closed first.
    ModelContainer& open();
    void close();
    Result<std::unique_ptr<ModelContainer>, StoreError> tryOpen() const;

    ModelContainer& container() { return *m_container; }
    ModelContext& context();

    // Makes every later write of the connection fail as a full or read-only disk would, without
    // touching reads. Tests run as root, so file permissions cannot do this.
    void setWritesFail(bool fail);
    // Makes every later SELECT of the connection fail, as a damaged table would; writes still work.
    void setReadsFail(bool fail);

    // Runs SQL on a second connection, outside the container (to shape a store before opening it).
    static void executeDirectly(const QString& path, const char* sql);

private:
    QTemporaryDir m_folder;
    std::unique_ptr<ModelContainer> m_container;
};
