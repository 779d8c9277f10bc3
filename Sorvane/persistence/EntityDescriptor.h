#pragma once

#include "model/Date.h"
#include "persistence/PersistentModel.h"
#include "persistence/SqlValue.h"

#include <QByteArray>
#include <QStringList>
#include <QUuid>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

// How an attribute is kept in its column: dates as REAL seconds since the reference date, UUIDs as
// 16-byte BLOBs, booleans as INTEGER 0/1, lists of texts as a JSON array in TEXT.
enum class AttributeType { uuid, date, text, integer, real, boolean, bytes, textList };

const char* sqlTypeName(AttributeType type);

template<typename V> struct AttributeTraits;

template<> struct AttributeTraits<QUuid> {
    static constexpr AttributeType type = AttributeType::uuid;
    static constexpr bool optional = false;
    static SqlValue toSql(const QUuid& value) { return value.toRfc4122(); }
    static QUuid fromSql(const SqlValue& value);
};

template<> struct AttributeTraits<Date> {
    static constexpr AttributeType type = AttributeType::date;
    static constexpr bool optional = false;
    static SqlValue toSql(Date value) { return value.secondsSinceReferenceDate; }
    static Date fromSql(const SqlValue& value);
};

template<> struct AttributeTraits<std::optional<Date>> {
    static constexpr AttributeType type = AttributeType::date;
    static constexpr bool optional = true;
    static SqlValue toSql(const std::optional<Date>& value)
    {
        return value ? SqlValue(value->secondsSinceReferenceDate) : SqlValue();
    }
    static std::optional<Date> fromSql(const SqlValue& value);
};

template<> struct AttributeTraits<QString> {
    static constexpr AttributeType type = AttributeType::text;
    static constexpr bool optional = false;
    static SqlValue toSql(const QString& value) { return value; }
    static QString fromSql(const SqlValue& value);
};

template<> struct AttributeTraits<qint64> {
    static constexpr AttributeType type = AttributeType::integer;
    static constexpr bool optional = false;
    static SqlValue toSql(qint64 value) { return value; }
    static qint64 fromSql(const SqlValue& value);
};

template<> struct AttributeTraits<double> {
    static constexpr AttributeType type = AttributeType::real;
    static constexpr bool optional = false;
    static SqlValue toSql(double value) { return value; }
    static double fromSql(const SqlValue& value);
};

template<> struct AttributeTraits<bool> {
    static constexpr AttributeType type = AttributeType::boolean;
    static constexpr bool optional = false;
    static SqlValue toSql(bool value) { return qint64 { value ? 1 : 0 }; }
    static bool fromSql(const SqlValue& value);
};

template<> struct AttributeTraits<QByteArray> {
    static constexpr AttributeType type = AttributeType::bytes;
    static constexpr bool optional = false;
    static SqlValue toSql(const QByteArray& value) { return value; }
    static QByteArray fromSql(const SqlValue& value);
};

template<> struct AttributeTraits<QStringList> {
    static constexpr AttributeType type = AttributeType::textList;
    static constexpr bool optional = false;
    static SqlValue toSql(const QStringList& value);
    static QStringList fromSql(const SqlValue& value);
};

struct AttributeOptions {
    bool unique { false };
    // SQL literal of the declared default ("'balanced'", "0", "0.3"); null when there is none.
    const char* defaultSql { nullptr };
    // When an insert collides with a stored row on the unique attribute, an absent value here keeps
    // the stored one instead of clearing it.
    bool keepsStoredValueWhenAbsent { false };
    // The attribute selects history windows; it gets an index.
    bool indexed { false };
};

struct AttributeDescriptor {
    const char* name { nullptr };
    QByteArray column;
    AttributeType type { AttributeType::text };
    bool isOptional { false };
    AttributeOptions options;
    SqlValue (*get)(const PersistentModel&) { nullptr };
    void (*set)(PersistentModel&, const SqlValue&) { nullptr };
};

// One persisted model: its entity name, table and attributes in schema order, and how to make an
// empty object for a fetched row.
struct EntityDescriptor {
    const char* name { nullptr };
    QByteArray table;
    std::vector<AttributeDescriptor> attributes;
    std::shared_ptr<PersistentModel> (*make)() { nullptr };

    // -1 when the entity has no attribute of that name.
    int indexOf(std::string_view attributeName) const;
    const AttributeDescriptor* uniqueAttribute() const;
    QByteArray indexName(const AttributeDescriptor& attribute) const;
};

// "Z" followed by the name in capitals, the naming rule for tables and columns.
QByteArray storeName(const char* name);

namespace EntityDescriptorDetail {
template<typename> struct MemberPointer;
template<typename C, typename V> struct MemberPointer<V C::*> {
    using Class = C;
    using Value = V;
};
}

// Describes the stored property `Member` (a pointer to a data member of a model) under `name`.
template<auto Member> AttributeDescriptor attribute(const char* name, AttributeOptions options = {})
{
    using Model = typename EntityDescriptorDetail::MemberPointer<decltype(Member)>::Class;
    using Value = typename EntityDescriptorDetail::MemberPointer<decltype(Member)>::Value;
    using Traits = AttributeTraits<Value>;
    AttributeDescriptor descriptor;
    descriptor.name = name;
    descriptor.column = storeName(name);
    descriptor.type = Traits::type;
    descriptor.isOptional = Traits::optional;
    descriptor.options = options;
    descriptor.get
        = [](const PersistentModel& object) { return Traits::toSql(static_cast<const Model&>(object).*Member); };
    descriptor.set = [](PersistentModel& object, const SqlValue& value) {
        static_cast<Model&>(object).*Member = Traits::fromSql(value);
    };
    return descriptor;
}
