#include "core/api/TextNumber.h"

#include <charconv>
#include <limits>

namespace {

bool isBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

// Skips leading blanks and one sign; true when the sign was a minus.
bool skipToDigits(std::string_view& text)
{
    while (!text.empty() && isBlank(text.front()))
        text.remove_prefix(1);
    bool negative = false;
    if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    return negative;
}

}

std::int64_t textIntegerValue(std::string_view text)
{
    bool negative = skipToDigits(text);
    // Accumulate as a negative number so that the minimum is reachable without overflow.
    constexpr std::int64_t minimum = std::numeric_limits<std::int64_t>::min();
    std::int64_t value = 0;
    for (char c : text) {
        if (c < '0' || c > '9')
            break;
        int digit = c - '0';
        if (value < (minimum + digit) / 10) {
            value = minimum;
            break;
        }
        value = value * 10 - digit;
    }
    if (negative)
        return value;
    return value == minimum ? std::numeric_limits<std::int64_t>::max() : -value;
}

double textDoubleValue(std::string_view text)
{
    bool negative = skipToDigits(text);
    // from_chars takes a minus of its own; one sign is all the platform reads.
    if (!text.empty() && (text.front() == '-' || text.front() == '+'))
        return 0;
    double value = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error == std::errc::result_out_of_range) {
        // from_chars leaves the value alone on overflow; tell overflow from underflow by the
        // exponent's sign as strtod would.
        std::string_view digits(text.data(), static_cast<std::size_t>(end - text.data()));
        auto exponent = digits.find_first_of("eE");
        bool tiny = exponent != std::string_view::npos && exponent + 1 < digits.size() && digits[exponent + 1] == '-';
        value = tiny ? 0.0 : std::numeric_limits<double>::infinity();
    } else if (error != std::errc()) {
        value = 0;
    }
    return negative ? -value : value;
}
