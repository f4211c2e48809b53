/*
 * Implements a number that holds either a 64-bit integer or a double: it reads each form, converts
 * to a foundation::Value while keeping the held form, and compares across the two forms exactly.
 */
#include "core/api/ZavroNumber.h"

#include <cmath>
#include <limits>

namespace {

// Whether a double holds exactly the value of an integer; false for fractions, non-finite
// values and magnitudes outside the 64-bit range.
bool equalsInteger(double floating, std::int64_t integer)
{
    // The check is written negated so that NaN fails it; 2^63 itself is excluded because it is
    // above the largest int64.
    constexpr double limit = 9223372036854775808.0; // 2^63
    if (!(floating >= -limit && floating < limit) || std::trunc(floating) != floating)
        return false;
    return static_cast<std::int64_t>(floating) == integer;
}

}

std::int64_t ZavroNumber::integerValue() const
{
    if (auto integer = std::get_if<std::int64_t>(&m_value))
        return *integer;
    double floating = std::get<double>(m_value);
    // NaN gives 0 and out-of-range values clamp (1e19 gives the int64 maximum, -1e19 the minimum);
    // values in range truncate toward zero, so -2.7 gives -2.
    if (std::isnan(floating))
        return 0;
    constexpr double limit = 9223372036854775808.0;
    if (floating >= limit)
        return std::numeric_limits<std::int64_t>::max();
    if (floating < -limit)
        return std::numeric_limits<std::int64_t>::min();
    return static_cast<std::int64_t>(floating);
}

double ZavroNumber::doubleValue() const
{
    if (auto integer = std::get_if<std::int64_t>(&m_value))
        return static_cast<double>(*integer);
    return std::get<double>(m_value);
}

foundation::Value ZavroNumber::toValue() const
{
    if (auto integer = std::get_if<std::int64_t>(&m_value))
        return *integer;
    return std::get<double>(m_value);
}

bool operator==(const ZavroNumber& a, const ZavroNumber& b)
{
    if (a.isInteger() && b.isInteger())
        return std::get<std::int64_t>(a.m_value) == std::get<std::int64_t>(b.m_value);
    if (!a.isInteger() && !b.isInteger())
        return std::get<double>(a.m_value) == std::get<double>(b.m_value);
    // Mixed forms are compared exactly instead of converting the integer to double, so the integer
    // 2^53+1 does not equal the double 2^53.
    const ZavroNumber& integer = a.isInteger() ? a : b;
    const ZavroNumber& floating = a.isInteger() ? b : a;
    return equalsInteger(std::get<double>(floating.m_value), std::get<std::int64_t>(integer.m_value));
}
