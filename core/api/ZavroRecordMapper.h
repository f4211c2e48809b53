#pragma once

#include "core/api/ZavroPropertyValue.h"
#include "platform/foundation/Value.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

// Fills records from JSON objects by key. Nothing here fails: a value of the wrong type
// leaves its property absent or unchanged, and input that is not a JSON object gives no
// record.
class ZavroRecordMapper {
public:
    template <typename Record>
    static std::shared_ptr<Record> recordFromValue(const foundation::Value& value)
    {
        if (!value.is_object())
            return nullptr;
        auto record = std::make_shared<Record>();
        fillRecord(*record, value);
        return record;
    }

    template <typename Record>
    static std::shared_ptr<Record> recordFromJson(std::string_view text)
    {
        return recordFromValue<Record>(parse(text));
    }

    template <typename Record>
    static std::shared_ptr<Record> recordFromBytes(std::span<const std::uint8_t> bytes)
    {
        return recordFromJson<Record>({ reinterpret_cast<const char*>(bytes.data()), bytes.size() });
    }

    // Sets every property whose key the object holds.
    static void fillRecord(ZavroRecord& record, const foundation::Value& object);

    static void fillProperty(std::optional<std::string>& property, const foundation::Value& json);
    static void fillProperty(std::optional<ZavroNumber>& property, const foundation::Value& json);

    template <typename Record>
    static void fillProperty(std::shared_ptr<Record>& property, const foundation::Value& json)
    {
        if (json.is_null()) {
            property.reset();
        } else if (json.is_object()) {
            if (!property)
                property = std::make_shared<Record>();
            fillRecord(*property, json);
        }
    }

    // Elements that are not objects are dropped.
    template <typename Record>
    static void fillProperty(std::optional<std::vector<std::shared_ptr<Record>>>& property, const foundation::Value& json)
    {
        if (json.is_null()) {
            property.reset();
        } else if (json.is_array()) {
            std::vector<std::shared_ptr<Record>> records;
            records.reserve(json.size());
            for (const auto& element : json) {
                if (auto record = recordFromValue<Record>(element))
                    records.push_back(std::move(record));
            }
            property = std::move(records);
        }
    }

    static ZavroPropertyValue readProperty(const std::optional<std::string>& property);
    static ZavroPropertyValue readProperty(const std::optional<ZavroNumber>& property);

    template <typename Record>
    static ZavroPropertyValue readProperty(const std::shared_ptr<Record>& property)
    {
        if (!property)
            return {};
        return std::shared_ptr<const ZavroRecord>(property);
    }

    template <typename Record>
    static ZavroPropertyValue readProperty(const std::optional<std::vector<std::shared_ptr<Record>>>& property)
    {
        if (!property)
            return {};
        return ZavroRecordList(property->begin(), property->end());
    }

private:
    // The number a text stands for; absent for the null spellings and non-finite fractions.
    static std::optional<ZavroNumber> numberFromText(const std::string& text);
    // Anything that does not parse becomes a discarded value, never an exception.
    static foundation::Value parse(std::string_view text);
};
