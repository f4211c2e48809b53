#include "platform/foundation/BoundedJson.h"

namespace foundation {

std::optional<Value> parseBoundedJson(std::string_view text)
{
    bool tooDeep = false;
    // Refusing one event keeps the parser from building anything after it, so a deep text
    // costs no more than its length.
    // The callback counts the outermost value as depth 0.
    auto limitDepth = [&](int depth, Value::parse_event_t, Value&) {
        if (depth >= kMaximumJsonDepth)
            tooDeep = true;
        return !tooDeep;
    };
    auto parsed = Value::parse(text, limitDepth, false);
    if (tooDeep || parsed.is_discarded())
        return std::nullopt;
    return parsed;
}

}
