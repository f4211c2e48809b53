// Whatever the daemon's control socket delivers, as one segment after its length header: the
// packet decoder (and the message decoder under it) fails cleanly or yields a packet that
// encodes and decodes back to itself.
#include "platform/vpn/ViciPacket.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    std::string_view segment(reinterpret_cast<const char*>(data), size);
    auto decoded = vpn::decodePacket(segment);
    auto* packet = std::get_if<vpn::ViciPacket>(&decoded);
    if (!packet)
        return 0;
    auto encoded = vpn::encodePacket(*packet);
    if (!std::holds_alternative<std::string>(encoded))
        return 0;
    auto again = vpn::decodePacket(std::string_view(std::get<std::string>(encoded)).substr(4));
    if (auto* back = std::get_if<vpn::ViciPacket>(&again); !back || *back != *packet)
        __builtin_trap();
    return 0;
}
