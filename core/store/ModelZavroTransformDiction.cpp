/*
 * Converts records to plain values recursively. dicZavroFromObject reads each table row through
 * its read function and maps the result. Absent values become "", text and numbers are kept,
 * nested records go back through dicZavroFromObject and record arrays go through the list
 * overload. The value overload walks any array or dictionary, keeping scalars and recursing into
 * containers.
 */
#include "core/store/ModelZavroTransformDiction.h"

#include "core/api/ZavroRecordProperty.h"

#include <type_traits>

foundation::Value ModelZavroTransformDiction::dicZavroFromObject(const std::shared_ptr<const ZavroRecord>& object) const
{
    auto dictionary = foundation::Value::object();
    if (!object)
        return dictionary;
    for (const auto& property : object->properties()) {
        // The slot is keyed by the property name, not its JSON key. Two rows with the same name
        // would share one slot, and the later row would win.
        auto& slot = dictionary[std::string(property.name)];
        std::visit([&](const auto& value) {
            using Type = std::decay_t<decltype(value)>;
            if constexpr (std::is_same_v<Type, std::monostate>)
                slot = "";
            else if constexpr (std::is_same_v<Type, std::string>)
                slot = value;
            else if constexpr (std::is_same_v<Type, ZavroNumber>)
                slot = value.toValue();
            else if constexpr (std::is_same_v<Type, ZavroRecordList>)
                slot = arrayOrZavroDicWithObject(value);
            else
                slot = dicZavroFromObject(value);
        }, property.read(*object));
    }
    return dictionary;
}

foundation::Value ModelZavroTransformDiction::arrayOrZavroDicWithObject(const ZavroRecordList& array) const
{
    auto result = foundation::Value::array();
    // Each record maps to exactly one element, so the array length equals the list's.
    for (const auto& record : array)
        result.push_back(dicZavroFromObject(record));
    return result;
}

foundation::Value ModelZavroTransformDiction::arrayOrZavroDicWithObject(const foundation::Value& object) const
{
    if (object.is_array()) {
        auto result = foundation::Value::array();
        for (const auto& member : object)
            result.push_back(convertMember(member));
        return result;
    }
    if (object.is_object()) {
        auto result = foundation::Value::object();
        for (const auto& [key, member] : object.items())
            result[key] = convertMember(member);
        return result;
    }
    return nullptr;
}

foundation::Value ModelZavroTransformDiction::convertMember(const foundation::Value& member) const
{
    if (member.is_string() || member.is_number() || member.is_boolean())
        return member;
    if (member.is_array() || member.is_object())
        return arrayOrZavroDicWithObject(member);
    // A null member is an object that declares no properties, so it becomes an empty
    // dictionary as any other non-record object would.
    return dicZavroFromObject(nullptr);
}
