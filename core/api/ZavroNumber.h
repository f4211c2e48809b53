#pragma once

#include "platform/foundation/Value.h"

#include <concepts>
#include <cstdint>
#include <variant>

// A record's number: keeps whether it arrived as an integer or as a floating-point value, and
// compares by value across the two, so a code of 200.0 equals 200.
class ZavroNumber {
public:
    template <std::integral T>
    constexpr ZavroNumber(T value)
        : m_value(static_cast<std::int64_t>(value))
    {
    }

    template <std::floating_point T>
    constexpr ZavroNumber(T value)
        : m_value(static_cast<double>(value))
    {
    }

    bool isInteger() const { return std::holds_alternative<std::int64_t>(m_value); }
    // The value truncated toward zero, saturated at the ends of the 64-bit range.
    std::int64_t integerValue() const;
    double doubleValue() const;

    // An integer or floating-point JSON number.
    foundation::Value toValue() const;

    friend bool operator==(const ZavroNumber& a, const ZavroNumber& b);

private:
    std::variant<std::int64_t, double> m_value;
};
