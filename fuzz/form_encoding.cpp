// Request parameters as JSON text, form-encoded as a request body; the raw bytes percent-escaped.
#include "platform/foundation/Value.h"
#include "platform/net/FormEncoder.h"

#include <cctype>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace {

bool isHex(char c)
{
    return std::isdigit(static_cast<unsigned char>(c)) || (c >= 'A' && c <= 'F');
}

// Only the characters that stay, and "%" followed by two upper-case hex digits.
bool isEscaped(std::string_view text)
{
    for (std::size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (std::isalnum(static_cast<unsigned char>(c)) || std::string_view("-._~/?").find(c) != std::string_view::npos)
            continue;
        if (c != '%' || i + 2 >= text.size() || !isHex(text[i + 1]) || !isHex(text[i + 2]))
            return false;
        i += 2;
    }
    return true;
}

}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    std::string_view text(reinterpret_cast<const char*>(data), size);
    if (!isEscaped(net::percentEscape(text)))
        __builtin_trap();
    auto parameters = foundation::Value::parse(text, nullptr, false);
    if (!parameters.is_discarded())
        net::formEncode(parameters);
    return 0;
}
