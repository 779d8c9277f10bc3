/*
 * Names a JSON value's type for the type-mismatch messages of fromJsonValue, using "Dictionary"
 * for objects and "Number" for any double.
 */
#include "model/RawValueEnum.h"

namespace RawValueDetail {

QString jsonTypeName(const QJsonValue& json)
{
    switch (json.type()) {
    case QJsonValue::Null:
        return QStringLiteral("null");
    case QJsonValue::Bool:
        return QStringLiteral("Bool");
    case QJsonValue::Double:
        return QStringLiteral("Number");
    case QJsonValue::String:
        return QStringLiteral("String");
    case QJsonValue::Array:
        return QStringLiteral("Array");
    case QJsonValue::Object:
        return QStringLiteral("Dictionary");
    case QJsonValue::Undefined:
        break;
    }
    // An undefined value leaves the switch and reads as "nothing".
    return QStringLiteral("nothing");
}

}
