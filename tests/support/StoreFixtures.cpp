#include "support/StoreFixtures.h"

#include "persistence/ModelContext.h"
#include "persistence/SorvaneSchemaMigrationPlan.h"
#include "persistence/SorvaneSchemaV1.h"

#include <QFile>
#include <gtest/gtest.h>
#include <sqlite3.h>

TestStore::TestStore()
{
    // A folder that could not be made is reported, but the test goes on.
    EXPECT_TRUE(m_folder.isValid());
}

TestStore::~TestStore() = default;

QString TestStore::path() const
{
    return m_folder.filePath(QStringLiteral("Sorvane.store"));
}

Result<std::unique_ptr<ModelContainer>, StoreError> TestStore::tryOpen() const
{
    return ModelContainer::open(path(), SorvaneSchemaV1::schema(), SorvaneSchemaMigrationPlan::plan());
}

ModelContainer& TestStore::open()
{
    // The old container is released before the new open, so its objects are gone by the time the
    // reopened store is used.
    m_container.reset();
    auto opened = tryOpen();
    if (!opened) {
        ADD_FAILURE() << "store did not open: " << qPrintable(opened.error().localizedDescription());
        // ADD_FAILURE records the failure but does not leave the function, and the caller needs a
        // container reference, so the process aborts.
        std::abort();
    }
    m_container = std::move(opened.value());
    return *m_container;
}

void TestStore::close()
{
    m_container.reset();
}

ModelContext& TestStore::context()
{
    // Requires an opened container; m_container is dereferenced unchecked.
    return m_container->mainContext();
}

void TestStore::setWritesFail(bool fail)
{
    // query_only makes SQLite refuse writes on this connection while reads go on.
    ASSERT_EQ(sqlite3_exec(m_container->database().handle(), fail ? "PRAGMA query_only = 1" : "PRAGMA query_only = 0",
                  nullptr, nullptr, nullptr),
        SQLITE_OK);
}

namespace {

int denySelect(void*, int action, const char*, const char*, const char*, const char*)
{
    // Only SELECT actions are denied; every other action, writes included, passes.
    return action == SQLITE_SELECT ? SQLITE_DENY : SQLITE_OK;
}

}

void TestStore::setReadsFail(bool fail)
{
    // Setting an authorizer expires the cached statements, so they are prepared (and refused) again.
    sqlite3_set_authorizer(m_container->database().handle(), fail ? denySelect : nullptr, nullptr);
}

void TestStore::executeDirectly(const QString& path, const char* sql)
{
    sqlite3* handle = nullptr;
    ASSERT_EQ(sqlite3_open_v2(
                  QFile::encodeName(path).constData(), &handle, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr),
        SQLITE_OK);
    char* message = nullptr;
    const int code = sqlite3_exec(handle, sql, nullptr, nullptr, &message);
    // SQLite's error text is attached to the failure, then released with sqlite3_free as that API
    // requires.
    EXPECT_EQ(code, SQLITE_OK) << (message ? message : "");
    sqlite3_free(message);
    sqlite3_close(handle);
}
