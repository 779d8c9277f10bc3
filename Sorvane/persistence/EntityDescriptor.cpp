/*
 * Maps attribute types to SQLite column type names and converts stored SqlValue variants back into
 * C++ values. Each fromSql reads leniently: a variant of the wrong kind gives the type's empty or
 * zero value instead of failing. Numbers held as integer or real are read either way. The
 * descriptor helpers look attributes up by a linear scan and build index and store names by
 * joining plain strings.
 */
#include "persistence/EntityDescriptor.h"

#include <QJsonArray>
#include <QJsonDocument>

const char* sqlTypeName(AttributeType type)
{
    switch (type) {
    case AttributeType::uuid:
    case AttributeType::bytes:
        return "BLOB";
    case AttributeType::date:
    case AttributeType::real:
        return "REAL";
    case AttributeType::integer:
    case AttributeType::boolean:
        return "INTEGER";
    case AttributeType::text:
    case AttributeType::textList:
        return "TEXT";
    }
    // Reached only for a value outside the enum.
    return "BLOB";
}

namespace {

double numeric(const SqlValue& value)
{
    if (const auto* integer = std::get_if<qint64>(&value))
        return static_cast<double>(*integer);
    if (const auto* real = std::get_if<double>(&value))
        return *real;
    return 0;
}

}

// A UUID is kept as its 16 RFC 4122 bytes; any other length, or a value that isn't bytes, gives
// the null QUuid.
QUuid AttributeTraits<QUuid>::fromSql(const SqlValue& value)
{
    const auto* bytes = std::get_if<QByteArray>(&value);
    if (!bytes || bytes->size() != 16)
        return QUuid();
    return QUuid::fromRfc4122(*bytes);
}

Date AttributeTraits<Date>::fromSql(const SqlValue& value)
{
    // A non-numeric value reads as 0, so it becomes the reference date itself.
    return Date::fromReference(numeric(value));
}

std::optional<Date> AttributeTraits<std::optional<Date>>::fromSql(const SqlValue& value)
{
    if (isNull(value))
        return std::nullopt;
    return Date::fromReference(numeric(value));
}

QString AttributeTraits<QString>::fromSql(const SqlValue& value)
{
    if (const auto* text = std::get_if<QString>(&value))
        return *text;
    return QString();
}

qint64 AttributeTraits<qint64>::fromSql(const SqlValue& value)
{
    if (const auto* integer = std::get_if<qint64>(&value))
        return *integer;
    // A real is truncated toward zero: 3.9 reads as 3.
    return static_cast<qint64>(numeric(value));
}

double AttributeTraits<double>::fromSql(const SqlValue& value)
{
    return numeric(value);
}

bool AttributeTraits<bool>::fromSql(const SqlValue& value)
{
    // Any nonzero number is true, including 0.5.
    return numeric(value) != 0;
}

QByteArray AttributeTraits<QByteArray>::fromSql(const SqlValue& value)
{
    if (const auto* bytes = std::get_if<QByteArray>(&value))
        return *bytes;
    return QByteArray();
}

SqlValue AttributeTraits<QStringList>::toSql(const QStringList& value)
{
    // Lists are stored as compact JSON text: the list a, b becomes ["a","b"].
    return QString::fromUtf8(QJsonDocument(QJsonArray::fromStringList(value)).toJson(QJsonDocument::Compact));
}

QStringList AttributeTraits<QStringList>::fromSql(const SqlValue& value)
{
    const auto* text = std::get_if<QString>(&value);
    if (!text)
        return {};
    // Malformed JSON or a document that isn't an array gives an empty array, and so an empty list;
    // elements that aren't strings become empty strings.
    const QJsonArray array = QJsonDocument::fromJson(text->toUtf8()).array();
    QStringList list;
    list.reserve(array.size());
    for (const QJsonValue& element : array)
        list.append(element.toString());
    return list;
}

int EntityDescriptor::indexOf(std::string_view attributeName) const
{
    // The first match wins; -1 means no attribute has that name.
    for (size_t i = 0; i < attributes.size(); ++i) {
        if (attributeName == attributes[i].name)
            return static_cast<int>(i);
    }
    return -1;
}

const AttributeDescriptor* EntityDescriptor::uniqueAttribute() const
{
    // Only the first attribute marked unique is returned; the result is null when none is.
    for (const AttributeDescriptor& attribute : attributes) {
        if (attribute.options.unique)
            return &attribute;
    }
    return nullptr;
}

QByteArray EntityDescriptor::indexName(const AttributeDescriptor& attribute) const
{
    // Table and column are joined by an underscore, so ZSESSION and ZSTART give ZSESSION_ZSTART.
    return table + '_' + attribute.column;
}

QByteArray storeName(const char* name)
{
    // Prefixes Z to the upper-cased name, so session becomes ZSESSION.
    return QByteArray("Z") + QByteArray(name).toUpper();
}
