#pragma once

#include "platform/foundation/Value.h"

#include <cstdint>
#include <stdexcept>
#include <string>

namespace foundation {

// Reads the values of a stored file strictly: a missing key, a wrong type or a value out of
// range throws DamagedValue, so the file's reader treats the whole file as damaged instead
// of acting on a value it never wrote.
class DamagedValue : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

const Value& storedMember(const Value& object, const char* key);
// Null when the key is missing.
const Value* optionalStoredMember(const Value& object, const char* key);
const Value& storedArray(const Value& value);
bool storedBool(const Value& value);
std::string storedText(const Value& value);
// Only an integer JSON number between the bounds; a fraction or exponent form is refused.
std::int64_t storedInteger(const Value& value, std::int64_t minimum, std::int64_t maximum);

}
