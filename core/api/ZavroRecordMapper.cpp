/*
 * Converts parsed JSON into record fields, and record fields back into property values. Text goes
 * through the bounded JSON parser, which gives a discarded value on failure. Each record class
 * lists its properties in a static table, and fillRecord walks that table, passing the JSON of
 * each present key to the row's fill function. That function lands in the fillProperty overload
 * chosen by the member's type, and strings and numbers are converted leniently across JSON types.
 * readProperty turns each stored optional or pointer back into a ZavroPropertyValue for the
 * dictionary converter.
 */
#include "core/api/ZavroRecordMapper.h"

#include "core/api/TextNumber.h"
#include "core/api/ZavroRecordProperty.h"
#include "platform/foundation/BoundedJson.h"

#include <array>
#include <charconv>
#include <cmath>
#include <limits>

namespace {

constexpr std::array kTrueTexts { "TRUE", "True", "true", "YES", "Yes", "yes" };
constexpr std::array kFalseTexts { "FALSE", "False", "false", "NO", "No", "no" };
constexpr std::array kNullTexts { "NIL", "Nil", "nil", "NULL", "Null", "null", "(NULL)", "(Null)",
    "(null)", "<NULL>", "<Null>", "<null>" };

// The comparison is exact and case-sensitive, so "tRUE" or "true " with a trailing space matches
// no spelling.
template <std::size_t N>
bool isOneOf(const std::string& text, const std::array<const char*, N>& texts)
{
    for (const char* candidate : texts) {
        if (text == candidate)
            return true;
    }
    return false;
}

// A JSON number as a record number. Unsigned values beyond the signed range keep their
// magnitude as floating point.
ZavroNumber numberFromJson(const foundation::Value& json)
{
    if (json.is_boolean())
        return json.get<bool>() ? 1 : 0;
    // Example: 18446744073709551615 exceeds INT64_MAX, so it becomes the double
    // 1.8446744073709552e19 rather than wrapping to a negative integer.
    if (json.is_number_unsigned()) {
        auto value = json.get<std::uint64_t>();
        if (value > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max()))
            return static_cast<double>(value);
        return value;
    }
    if (json.is_number_integer())
        return json.get<std::int64_t>();
    return json.get<double>();
}

// The shortest digits that read back as the same value, never in exponent form, so 1e20 and
// 1E2 read as the integers they are. A double's fixed form is at most about 330 characters.
std::string decimalText(double value)
{
    char buffer[400];
    auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed);
    if (error != std::errc())
        return {};
    return std::string(buffer, end);
}

}

// A key missing from the object leaves its property untouched, and an object key with no table row
// is ignored. So filling an existing record, as the nested-record overload does, merges into it.
void ZavroRecordMapper::fillRecord(ZavroRecord& record, const foundation::Value& object)
{
    for (const auto& property : record.properties()) {
        auto found = object.find(property.key);
        if (found != object.end())
            property.fill(record, *found);
    }
}

// Examples: 200 gives "200" through dump, 2.5 gives "2.5", 1e20 gives "100000000000000000000" and
// true gives "1". An array or object leaves the property as it was.
void ZavroRecordMapper::fillProperty(std::optional<std::string>& property, const foundation::Value& json)
{
    if (json.is_string())
        property = json.get_ref<const std::string&>();
    else if (json.is_boolean())
        property.emplace(1, json.get<bool>() ? '1' : '0');
    else if (json.is_number_float())
        property = decimalText(json.get<double>());
    else if (json.is_number())
        property = json.dump();
    else if (json.is_null())
        property.reset();
}

// Null, arrays and objects clear the property, unlike the string overload, which leaves it
// unchanged for containers.
void ZavroRecordMapper::fillProperty(std::optional<ZavroNumber>& property, const foundation::Value& json)
{
    if (json.is_number() || json.is_boolean())
        property = numberFromJson(json);
    else if (json.is_string())
        property = numberFromText(json.get_ref<const std::string&>());
    else
        property.reset();
}

ZavroPropertyValue ZavroRecordMapper::readProperty(const std::optional<std::string>& property)
{
    if (!property)
        return {};
    return *property;
}

ZavroPropertyValue ZavroRecordMapper::readProperty(const std::optional<ZavroNumber>& property)
{
    if (!property)
        return {};
    return *property;
}

std::optional<ZavroNumber> ZavroRecordMapper::numberFromText(const std::string& text)
{
    if (isOneOf(text, kTrueTexts))
        return 1;
    if (isOneOf(text, kFalseTexts))
        return 0;
    if (isOneOf(text, kNullTexts))
        return std::nullopt;
    // A dot alone selects the floating-point path: "3.5" gives 3.5, while "200" goes to the
    // integer parser and stays an integer.
    if (text.find('.') != std::string::npos) {
        double value = textDoubleValue(text);
        if (!std::isfinite(value))
            return std::nullopt;
        return value;
    }
    return textIntegerValue(text);
}

foundation::Value ZavroRecordMapper::parse(std::string_view text)
{
    return foundation::parseBoundedJson(text).value_or(foundation::Value::value_t::discarded);
}
