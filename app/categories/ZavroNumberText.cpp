/*
 * Formats a number: integers through to_string, others through to_chars' shortest round-trip form,
 * so 2.5 gives "2.5". A formatting error gives an empty string.
 */
#include "app/categories/ZavroNumberText.h"

#include <array>
#include <charconv>

std::string zavroNumberText(const ZavroNumber& number)
{
    if (number.isInteger())
        return std::to_string(number.integerValue());
    // 32 characters hold the longest shortest-form double.
    std::array<char, 32> buffer {};
    auto [end, error] = std::to_chars(buffer.data(), buffer.data() + buffer.size(), number.doubleValue());
    return error == std::errc() ? std::string(buffer.data(), end) : std::string();
}
