#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string_view>

namespace net {

// 32-bit byte counters, as the system's link statistics carry them; they wrap at 2^32.
struct LinkByteCounters {
    std::uint32_t received { 0 };
    std::uint32_t sent { 0 };
};

// One entry of the interface list: an interface with one of its addresses. The link-layer
// entry (family AF_PACKET) is the one that carries the statistics.
struct InterfaceEntry {
    std::string_view name;
    int family { 0 };
    unsigned flags { 0 };
    std::optional<LinkByteCounters> counters;
};

// The operating system's interface list; tests put a scripted list in its place.
class InterfaceListSource {
public:
    virtual ~InterfaceListSource() = default;
    // Calls `visit` for every entry; false when the list could not be read. Entries are only
    // valid during the call.
    virtual bool forEachEntry(const std::function<void(const InterfaceEntry&)>& visit) = 0;
};

// The list getifaddrs() returns.
std::unique_ptr<InterfaceListSource> makeSystemInterfaceListSource();

}
