/*
 * Orders SqlValue variants as SQLite's BINARY collation does: by storage class rank first, then
 * within the class by numeric value, by UTF-8 bytes or by raw bytes.
 */
#include "persistence/SqlValue.h"

#include <cstring>

namespace {

// Ranks by variant index in SqlValue's order: NULL 0, integer and real 1, text 2, blob 3.
int storageClassRank(const SqlValue& value)
{
    switch (value.index()) {
    case 0:
        return 0;
    case 1:
    case 2:
        return 1;
    case 3:
        return 2;
    default:
        return 3;
    }
}

template<typename T> int threeWay(const T& lhs, const T& rhs)
{
    return lhs < rhs ? -1 : (rhs < lhs ? 1 : 0);
}

// Compares the common prefix with memcmp, then the shorter array sorts first: "ab" before "abc".
int compareBytes(const QByteArray& lhs, const QByteArray& rhs)
{
    const qsizetype common = std::min(lhs.size(), rhs.size());
    const int prefix = common > 0 ? std::memcmp(lhs.constData(), rhs.constData(), static_cast<size_t>(common)) : 0;
    if (prefix != 0)
        return prefix < 0 ? -1 : 1;
    return threeWay(lhs.size(), rhs.size());
}

}

int compareSqlValues(const SqlValue& lhs, const SqlValue& rhs)
{
    const int lhsRank = storageClassRank(lhs);
    const int rhsRank = storageClassRank(rhs);
    if (lhsRank != rhsRank)
        return threeWay(lhsRank, rhsRank);
    switch (lhsRank) {
    case 0:
        return 0;
    case 1:
        // Two integers compare exactly; converting both to double would lose precision above 2^53.
        if (lhs.index() == 1 && rhs.index() == 1)
            return threeWay(std::get<qint64>(lhs), std::get<qint64>(rhs));
        {
            // Mixed integer and real compare as doubles, so 3 and 3.0 are equal.
            const double a = lhs.index() == 1 ? static_cast<double>(std::get<qint64>(lhs)) : std::get<double>(lhs);
            const double b = rhs.index() == 1 ? static_cast<double>(std::get<qint64>(rhs)) : std::get<double>(rhs);
            return threeWay(a, b);
        }
    case 2:
        // SQLite compares text as UTF-8 bytes.
        return compareBytes(std::get<QString>(lhs).toUtf8(), std::get<QString>(rhs).toUtf8());
    default:
        return compareBytes(std::get<QByteArray>(lhs), std::get<QByteArray>(rhs));
    }
}
