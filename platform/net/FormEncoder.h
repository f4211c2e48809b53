#pragma once

#include "platform/foundation/Value.h"

#include <string>
#include <string_view>

namespace net {

// The body of a form-encoded request: pairs "key=value" joined by "&", keys in ascending
// order of their bytes, nested dictionaries as "key[sub]" and arrays as "key[]", a null value
// as its key alone.
std::string formEncode(const foundation::Value& parameters);

// Letters, digits and "-._~/?" stay; every other byte becomes "%XX" (upper-case hex).
std::string percentEscape(std::string_view text);

}
