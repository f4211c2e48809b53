#include "platform/foundation/BoundedJson.h"

namespace foundation {

namespace {

// Whether some value or key of the text sits inside kMaximumJsonDepth containers or more,
// counted on the text itself so that nothing deep is ever built. Text that is not JSON is the
// parser's to refuse; only brackets outside strings count.
bool nestedTooDeep(std::string_view text)
{
    int open = 0;
    bool inString = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (inString) {
            if (c == '\\')
                ++i;
            else if (c == '"')
                inString = false;
            continue;
        }
        switch (c) {
        case ']':
        case '}':
            open = open > 0 ? open - 1 : 0;
            break;
        case ' ':
        case '\t':
        case '\n':
        case '\r':
        case ',':
        case ':':
            break;
        default:
            // A container, a string (a key too) or a scalar starts here.
            if (open >= kMaximumJsonDepth)
                return true;
            if (c == '[' || c == '{')
                ++open;
            else if (c == '"')
                inString = true;
        }
    }
    return false;
}

}

std::optional<Value> parseBoundedJson(std::string_view text)
{
    // Counting first leaves the parser without a callback for every value, which costs an
    // answer's parse about a third more.
    if (nestedTooDeep(text))
        return std::nullopt;
    auto parsed = Value::parse(text, nullptr, false);
    if (parsed.is_discarded())
        return std::nullopt;
    return parsed;
}

}
