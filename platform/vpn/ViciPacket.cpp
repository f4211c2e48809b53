/*
 * Turns a ViciPacket into a length-prefixed segment, and a received segment back into a packet.
 * Both directions follow the same layout: a type byte, a name with a one-byte length for the types
 * isNamed accepts, and a message from ViciMessage for the types carriesMessage accepts. Any other
 * type is the type byte alone.
 */
#include "platform/vpn/ViciPacket.h"

#include <limits>

namespace vpn {

namespace {

bool isNamed(ViciPacketType type)
{
    return type == ViciPacketType::CommandRequest || type == ViciPacketType::EventRegister
        || type == ViciPacketType::EventUnregister || type == ViciPacketType::Event;
}

bool carriesMessage(ViciPacketType type)
{
    return type == ViciPacketType::CommandRequest || type == ViciPacketType::CommandResponse || type == ViciPacketType::Event;
}

}

ViciResult<std::string> encodePacket(const ViciPacket& packet)
{
    std::string body(1, static_cast<char>(packet.type));
    if (isNamed(packet.type)) {
        if (packet.name.size() > std::numeric_limits<std::uint8_t>::max())
            return ViciError { "the packet's name is too long" };
        body.push_back(static_cast<char>(packet.name.size()));
        body += packet.name;
    }
    if (carriesMessage(packet.type)) {
        auto message = encodeMessage(packet.message);
        if (auto* error = std::get_if<ViciError>(&message))
            return *error;
        body += std::get<std::string>(message);
    }
    // The limit applies to the body, whose length the four-byte prefix states; a body of exactly
    // kViciMaxSegment bytes passes.
    if (body.size() > kViciMaxSegment)
        return ViciError { "the packet is longer than a segment may be" };
    std::string segment;
    // Big-endian, so a 300-byte body gets the prefix 00 00 01 2C.
    for (int shift = 24; shift >= 0; shift -= 8)
        segment.push_back(static_cast<char>(body.size() >> shift & 0xff));
    return segment + body;
}

ViciResult<ViciPacket> decodePacket(std::string_view segment)
{
    if (segment.empty())
        return ViciError { "an empty packet" };
    auto type = static_cast<std::uint8_t>(segment.front());
    // Types are numbered 0 to 7 without gaps, so one comparison with Event rejects every unknown
    // byte.
    if (type > static_cast<std::uint8_t>(ViciPacketType::Event))
        return ViciError { "unknown packet type " + std::to_string(type) };
    ViciPacket packet;
    packet.type = static_cast<ViciPacketType>(type);
    segment.remove_prefix(1);
    if (isNamed(packet.type)) {
        // Needs the length byte and that many bytes after it; the empty check comes first, so
        // size() - 1 cannot wrap.
        if (segment.empty() || segment.size() - 1 < static_cast<std::uint8_t>(segment.front()))
            return ViciError { "the packet's name is cut short" };
        std::size_t length = static_cast<std::uint8_t>(segment.front());
        packet.name.assign(segment.substr(1, length));
        segment.remove_prefix(1 + length);
    }
    if (!carriesMessage(packet.type)) {
        if (!segment.empty())
            return ViciError { "bytes follow a packet that carries no message" };
        return packet;
    }
    auto message = decodeMessage(segment);
    if (auto* error = std::get_if<ViciError>(&message))
        return *error;
    packet.message = std::move(std::get<ViciSection>(message));
    return packet;
}

}
