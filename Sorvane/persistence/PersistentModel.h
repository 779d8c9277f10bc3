#pragma once

#include <QtGlobal>
#include <optional>

class ModelContext;
struct EntityDescriptor;

// Base of the persisted models. An object stands for one row once it has been inserted into a
// context and saved; the context keeps at most one canonical object per row, so two references to
// the same row are the same object.
class PersistentModel {
public:
    virtual ~PersistentModel() = default;

    virtual const EntityDescriptor& entityDescriptor() const = 0;

    // The row's primary key (Z_PK), present once the object has been saved or was fetched.
    std::optional<qint64> persistentIdentifier() const;
    // True once a deletion of this object has been saved.
    bool isDeleted() const { return m_isDeleted; }
    // The context the object was inserted into or fetched from; null when it has none.
    ModelContext* modelContext() const { return m_context; }

protected:
    PersistentModel() = default;
    // A row has one object; a copy would be a second object claiming the same row.
    PersistentModel(const PersistentModel&) = delete;
    PersistentModel& operator=(const PersistentModel&) = delete;

private:
    friend class ModelContext;

    qint64 m_primaryKey { 0 };
    ModelContext* m_context { nullptr };
    bool m_isDeleted { false };
};
