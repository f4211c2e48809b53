/*
 * Turns bytes into base64 text for the stored files and reads back either that text or an older
 * array of numbers.
 */
#include "platform/keychain/StoredBytes.h"

#include "platform/foundation/Base64.h"
#include "platform/foundation/StoredValue.h"

namespace keychain {

foundation::Value storedBytesValue(const Bytes& bytes)
{
    return foundation::base64Encode(bytes);
}

Bytes storedBytes(const foundation::Value& value)
{
    // Text that does not decode as base64 is treated as damage, never as raw bytes.
    if (value.is_string()) {
        if (auto bytes = foundation::base64Decode(value.get_ref<const std::string&>()))
            return std::move(*bytes);
        throw foundation::DamagedValue("not base64");
    }
    Bytes bytes;
    for (const auto& element : foundation::storedArray(value))
        bytes.push_back(static_cast<std::uint8_t>(foundation::storedInteger(element, 0, 255)));
    return bytes;
}

}
