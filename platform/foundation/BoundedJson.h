#pragma once

#include "platform/foundation/Value.h"

#include <optional>
#include <string_view>

namespace foundation {

// Far beyond any answer or stored file of ours. Deeper values would exhaust the stack when
// they are copied, compared or written, all of which recurse once per level.
constexpr int kMaximumJsonDepth = 512;

// Parses text that came from outside (an answer, a file): absent when it is not JSON or is
// nested deeper than the bound, which is found before any deep value is built.
std::optional<Value> parseBoundedJson(std::string_view text);

}
