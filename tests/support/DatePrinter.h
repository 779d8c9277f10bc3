#pragma once

#include "model/Date.h"

#include <iomanip>
#include <ostream>

// Readable gtest output for dates: seconds since the reference date.
inline void PrintTo(const Date& value, std::ostream* os)
{
    *os << "Date(" << std::setprecision(17) << value.secondsSinceReferenceDate << ')';
}
