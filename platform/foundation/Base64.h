#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace foundation {

// Standard base64 with padding, through OpenSSL.
std::string base64Encode(std::span<const std::uint8_t> bytes);
// Absent unless the text is exactly what base64Encode makes of some bytes.
std::optional<std::vector<std::uint8_t>> base64Decode(std::string_view text);

}
