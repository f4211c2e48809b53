#pragma once

#include "core/api/ZavroRecordMapper.h"

#include <string_view>

// One row of a record class's property table: the property's name, the JSON key it is read
// from (the class's key map, else the name), and how to fill and read it.
struct ZavroRecordProperty {
    std::string_view name;
    std::string_view key;
    void (*fill)(ZavroRecord& record, const foundation::Value& json);
    ZavroPropertyValue (*read)(const ZavroRecord& record);
};

namespace zavro_detail {

template <auto Field>
struct FieldOwner;

template <typename Record, typename Type, Type Record::*Field>
struct FieldOwner<Field> {
    using Class = Record;
};

}

// The table row of the member `Field`; the member's type chooses the conversion rules, and
// for arrays of records also the element class.
template <auto Field>
constexpr ZavroRecordProperty zavroProperty(std::string_view name, std::string_view key)
{
    using Record = typename zavro_detail::FieldOwner<Field>::Class;
    return {
        name,
        key,
        [](ZavroRecord& record, const foundation::Value& json) {
            ZavroRecordMapper::fillProperty(static_cast<Record&>(record).*Field, json);
        },
        [](const ZavroRecord& record) {
            return ZavroRecordMapper::readProperty(static_cast<const Record&>(record).*Field);
        },
    };
}

template <auto Field>
constexpr ZavroRecordProperty zavroProperty(std::string_view name)
{
    return zavroProperty<Field>(name, name);
}
