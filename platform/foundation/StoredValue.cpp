/*
 * Checks one JSON value at a time and throws DamagedValue naming the first thing wrong, so readers
 * chain these calls without testing each result.
 */
#include "platform/foundation/StoredValue.h"

namespace foundation {

const Value& storedMember(const Value& object, const char* key)
{
    if (auto* member = optionalStoredMember(object, key))
        return *member;
    throw DamagedValue(std::string("missing \"") + key + "\"");
}

// A value that is not an object throws even here; only a missing key gives null.
const Value* optionalStoredMember(const Value& object, const char* key)
{
    if (!object.is_object())
        throw DamagedValue("not an object");
    auto found = object.find(key);
    return found == object.end() ? nullptr : &*found;
}

const Value& storedArray(const Value& value)
{
    if (!value.is_array())
        throw DamagedValue("not an array");
    return value;
}

bool storedBool(const Value& value)
{
    if (!value.is_boolean())
        throw DamagedValue("not a truth value");
    return value.get<bool>();
}

std::string storedText(const Value& value)
{
    if (!value.is_string())
        throw DamagedValue("not a text");
    return value.get<std::string>();
}

std::int64_t storedInteger(const Value& value, std::int64_t minimum, std::int64_t maximum)
{
    // Compares in 64-bit unsigned so a number above the signed range is refused, not wrapped; a
    // negative maximum refuses every unsigned value. 7 with bounds 10 to 20 throws, and so does
    // 3.0, which is neither case.
    if (value.is_number_unsigned()) {
        auto number = value.get<std::uint64_t>();
        if (maximum >= 0 && number <= static_cast<std::uint64_t>(maximum) && static_cast<std::int64_t>(number) >= minimum)
            return static_cast<std::int64_t>(number);
    } else if (value.is_number_integer()) {
        auto number = value.get<std::int64_t>();
        if (number >= minimum && number <= maximum)
            return number;
    }
    throw DamagedValue("not an integer in range");
}

}
