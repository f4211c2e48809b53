#pragma once

#include <nlohmann/json.hpp>

namespace foundation {

// A property-list value: text, integer or floating-point number, truth value, array,
// dictionary (keys keep their insertion order) or null (the platform's null object).
using Value = nlohmann::ordered_json;

}
