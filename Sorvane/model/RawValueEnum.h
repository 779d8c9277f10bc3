#pragma once

#include "model/DecodingError.h"
#include "model/Result.h"

#include <QAnyStringView>
#include <QHashFunctions>
#include <QJsonValue>
#include <QString>
#include <array>
#include <concepts>
#include <cstddef>
#include <optional>
#include <string_view>
#include <type_traits>

// The pattern shared by the domain enumerations (CognitiveLoadLevel.h, RecoveryType.h, ...).
//
// Each one is an `enum class` whose cases are declared in their meaningful order: lists, pickers and
// severity or urgency scales follow it. Its header specialises RawValueTraits<X> with one entry per case,
// in declaration order, pairing the case with its raw value. The raw value is the stable code that stored
// rows and JSON keep; never store the ordinal. The specialisation gives every enumeration the same free
// functions:
//
//   rawValue(x)                   QString code such as "warmingUp"; int 1...4 for RecoveryTriggerLevel
//   fromRawValue<X>(raw)          exact, case-sensitive parse; anything else gives std::nullopt. Takes any
//                                 Qt string (QString, QStringView, u"...", "..."), or an integer for
//                                 RecoveryTriggerLevel
//   allCases<X>()                 constexpr, a const std::array& of the cases in declaration order; only
//                                 where the enumeration lists its cases (not AppCategory, FocusSessionState)
//   toJsonValue(x)                codable enumerations (not RecoveryTriggerLevel, FocusSessionState): the
//                                 raw value as a JSON string
//   fromJsonValue<X>(json, path)  codable enumerations: Result<X, DecodingError>; a non-string is a type
//                                 mismatch, a string that is no raw value is corrupted data
//   qHash(x, seed)                hashes the raw value; each header declares it as a plain overload
//
// Where a case needs an identity (lists, pickers), it is rawValue(x). Display texts are plain overloads
// beside each enumeration (displayName(x), subtitle(x), ...) and look their key up on every call, since
// the locale may change while the program runs.

template<typename E> struct RawValueTraits;

template<typename E, typename Raw> struct RawValueEntry {
    using RawType = Raw;
    E value;
    Raw raw;
};

template<typename E>
concept RawValueEnum = std::is_enum_v<E> && requires
{
    RawValueTraits<E>::entries;
    RawValueTraits<E>::typeName;
    RawValueTraits<E>::listsAllCases;
    RawValueTraits<E>::codable;
};

template<typename E>
concept StringRawValueEnum = RawValueEnum<E> && std::same_as<
    typename std::remove_cvref_t<decltype(RawValueTraits<E>::entries)>::value_type::RawType, std::string_view>;

template<typename E>
concept IntegerRawValueEnum = RawValueEnum<E> && std::same_as <
    typename std::remove_cvref_t<decltype(RawValueTraits<E>::entries)>::value_type::RawType,
int > ;

template<typename E>
concept CaseListingEnum = RawValueEnum<E> && RawValueTraits<E>::listsAllCases;

template<typename E>
concept CodableEnum = StringRawValueEnum<E> && RawValueTraits<E>::codable;

// What fromRawValue<X> accepts: any Qt string, or for integer codes a 64-bit integer so that a stored
// out-of-range number is rejected instead of being truncated into range.
template<RawValueEnum E> using RawValueArgument = std::conditional_t<StringRawValueEnum<E>, QAnyStringView, qint64>;

namespace RawValueDetail {

// The tables must follow the declaration order and give each case its own code; checked at compile time
// wherever an enumeration is used through this header.
template<RawValueEnum E> consteval bool isWellFormed()
{
    constexpr auto& entries = RawValueTraits<E>::entries;
    using Underlying = std::underlying_type_t<E>;
    for (std::size_t i = 1; i < entries.size(); ++i) {
        if (Underlying(entries[i - 1].value) >= Underlying(entries[i].value))
            return false;
        for (std::size_t j = 0; j < i; ++j) {
            if (entries[j].raw == entries[i].raw)
                return false;
        }
    }
    return !entries.empty();
}

// entries.size() when the value is no declared case (only reachable through a bad cast).
template<RawValueEnum E> constexpr std::size_t indexOf(E value)
{
    static_assert(isWellFormed<E>(), "raw-value table must list every case once, in declaration order");
    constexpr auto& entries = RawValueTraits<E>::entries;
    for (std::size_t i = 0; i < entries.size(); ++i) {
        if (entries[i].value == value)
            return i;
    }
    return entries.size();
}

template<StringRawValueEnum E> QLatin1String latin1(E value)
{
    constexpr auto& entries = RawValueTraits<E>::entries;
    const std::size_t index = indexOf(value);
    if (index == entries.size())
        return QLatin1String();
    return QLatin1String(entries[index].raw.data(), qsizetype(entries[index].raw.size()));
}

QString jsonTypeName(const QJsonValue& json);

}

template<RawValueEnum E> auto rawValue(E value)
{
    if constexpr (StringRawValueEnum<E>) {
        return QString(RawValueDetail::latin1(value));
    } else {
        constexpr auto& entries = RawValueTraits<E>::entries;
        const std::size_t index = RawValueDetail::indexOf(value);
        return index == entries.size() ? 0 : entries[index].raw;
    }
}

template<RawValueEnum E> std::optional<E> fromRawValue(RawValueArgument<E> raw)
{
    static_assert(RawValueDetail::isWellFormed<E>(), "raw-value table must list every case once, in declaration order");
    for (const auto& entry : RawValueTraits<E>::entries) {
        if constexpr (StringRawValueEnum<E>) {
            if (QAnyStringView::equal(raw, QLatin1String(entry.raw.data(), qsizetype(entry.raw.size()))))
                return entry.value;
        } else {
            if (raw == entry.raw)
                return entry.value;
        }
    }
    return std::nullopt;
}

namespace RawValueDetail {

template<CaseListingEnum E> consteval auto makeAllCases()
{
    static_assert(isWellFormed<E>(), "raw-value table must list every case once, in declaration order");
    constexpr auto& entries = RawValueTraits<E>::entries;
    std::array<E, entries.size()> cases {};
    for (std::size_t i = 0; i < entries.size(); ++i)
        cases[i] = entries[i].value;
    return cases;
}

template<CaseListingEnum E> inline constexpr auto allCasesOf = makeAllCases<E>();

}

// One array per enumeration for the whole run, so iterators from separate calls belong together.
template<CaseListingEnum E> constexpr const auto& allCases()
{
    return RawValueDetail::allCasesOf<E>;
}

template<CodableEnum E> QJsonValue toJsonValue(E value)
{
    return QJsonValue(rawValue(value));
}

template<CodableEnum E> Result<E, DecodingError> fromJsonValue(const QJsonValue& json, const QString& codingPath = {})
{
    const QString typeName
        = QString::fromLatin1(RawValueTraits<E>::typeName.data(), qsizetype(RawValueTraits<E>::typeName.size()));
    if (json.isNull() || json.isUndefined()) {
        return DecodingError { DecodingError::Kind::valueNotFound, codingPath,
            QStringLiteral("Expected %1 value but found null instead.").arg(typeName) };
    }
    if (!json.isString()) {
        return DecodingError { DecodingError::Kind::typeMismatch, codingPath,
            QStringLiteral("Expected to decode String but found %1 instead.").arg(RawValueDetail::jsonTypeName(json)) };
    }
    const QString text = json.toString();
    if (const std::optional<E> value = fromRawValue<E>(text))
        return *value;
    return DecodingError { DecodingError::Kind::dataCorrupted, codingPath,
        QStringLiteral("Cannot initialize %1 from invalid String value %2").arg(typeName, text) };
}

template<StringRawValueEnum E> size_t qHashRawValue(E value, size_t seed) noexcept
{
    return qHash(RawValueDetail::latin1(value), seed);
}

template<IntegerRawValueEnum E> size_t qHashRawValue(E value, size_t seed) noexcept
{
    return qHash(rawValue(value), seed);
}
