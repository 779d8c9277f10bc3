#pragma once

#include "persistence/EntityDescriptor.h"

#include <functional>
#include <optional>
#include <vector>

// A comparison of one attribute with a value. Conditions run inside SQLite (where the time-stamp
// indexes make history windows cheap) and again on the objects the context holds in memory, so a
// fetch agrees with pending changes. The value is always bound, never written into the SQL.
struct FetchCondition {
    enum class Comparison { equal, less, lessOrEqual, greater, greaterOrEqual };

    const char* attribute { nullptr };
    Comparison comparison { Comparison::equal };
    SqlValue value;

    template<typename V> static FetchCondition where(const char* attribute, Comparison comparison, const V& value)
    {
        return FetchCondition { attribute, comparison, AttributeTraits<V>::toSql(value) };
    }
    static FetchCondition where(const char* attribute, Comparison comparison, const char* text)
    {
        return where(attribute, comparison, QString::fromUtf8(text));
    }
};

enum class SortOrder { forward, reverse };

struct SortDescriptor {
    const char* attribute { nullptr };
    SortOrder order { SortOrder::forward };
};

// What a fetch returns: rows of T meeting every condition and the predicate, ordered by the sort
// descriptors (ties in store order), at most `fetchLimit` of them.
template<typename T> struct FetchDescriptor {
    std::vector<FetchCondition> conditions;
    // Evaluated in memory on every candidate; keep it cheap or narrow the candidates with conditions.
    std::function<bool(const T&)> predicate;
    std::vector<SortDescriptor> sortBy;
    std::optional<int> fetchLimit;
};
