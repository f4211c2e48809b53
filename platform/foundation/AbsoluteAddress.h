#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace foundation {

// An address with a scheme: a letter, then letters, digits, "+", "-" or ".", a colon, then the
// rest, which holds no space or control character.
struct AbsoluteAddress {
    // In lower case: schemes compare without regard to case.
    std::string scheme;
    std::string rest;
};

// Nothing when the text is not valid UTF-8 or does not have that form.
std::optional<AbsoluteAddress> parseAbsoluteAddress(std::string_view text);

}
