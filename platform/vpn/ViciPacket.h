#pragma once

#include "platform/vpn/ViciMessage.h"

#include <cstddef>

namespace vpn {

enum class ViciPacketType : std::uint8_t {
    CommandRequest = 0,
    CommandResponse = 1,
    CommandUnknown = 2,
    EventRegister = 3,
    EventUnregister = 4,
    EventConfirm = 5,
    EventUnknown = 6,
    Event = 7,
};

// The daemon accepts and sends no segment longer than this.
inline constexpr std::size_t kViciMaxSegment = 512 * 1024;

// One packet of the control protocol: a type, a name for requests, registrations and events,
// and a message for requests, responses and events.
struct ViciPacket {
    ViciPacketType type { ViciPacketType::CommandRequest };
    std::string name;
    ViciSection message;

    bool operator==(const ViciPacket&) const = default;
};

// The segment with its 32-bit big-endian length in front.
ViciResult<std::string> encodePacket(const ViciPacket& packet);
// One segment without its length: an unknown type, a missing name or a message where none
// belongs is an error.
ViciResult<ViciPacket> decodePacket(std::string_view segment);

}
