/*
 * Splits text at its first colon into a scheme and a rest, checks the scheme's characters and
 * checks the rest with ICU, then lowers the scheme's ASCII letters.
 */
#include "platform/foundation/AbsoluteAddress.h"

#include <unicode/uchar.h>
#include <unicode/utf8.h>

#include <algorithm>

namespace foundation {

namespace {

bool isAsciiLetter(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

bool isSchemeCharacter(char c)
{
    return isAsciiLetter(c) || (c >= '0' && c <= '9') || c == '+' || c == '-' || c == '.';
}

// Valid UTF-8 with no white space (of any script) and no control character.
bool isUnbrokenText(std::string_view text)
{
    int32_t offset = 0;
    auto length = static_cast<int32_t>(text.size());
    while (offset < length) {
        UChar32 c = 0;
        // U8_NEXT sets c negative for an ill-formed sequence, which rejects the text.
        U8_NEXT(text.data(), offset, length, c);
        if (c < 0 || u_isUWhiteSpace(c) || u_charType(c) == U_CONTROL_CHAR)
            return false;
    }
    return true;
}

}

std::optional<AbsoluteAddress> parseAbsoluteAddress(std::string_view text)
{
    auto colon = text.find(':');
    if (colon == std::string_view::npos || colon == 0 || !isAsciiLetter(text.front()))
        return std::nullopt;
    // The scheme ends at the first colon, so later colons belong to the rest; an empty rest, as in
    // "a:", passes.
    auto scheme = text.substr(0, colon);
    auto rest = text.substr(colon + 1);
    if (!std::all_of(scheme.begin(), scheme.end(), isSchemeCharacter) || !isUnbrokenText(rest))
        return std::nullopt;
    AbsoluteAddress address { std::string(scheme), std::string(rest) };
    // Example: "Mailto:x@y" gives scheme "mailto" and rest "x@y".
    std::transform(address.scheme.begin(), address.scheme.end(), address.scheme.begin(),
        [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; });
    return address;
}

}
