/*
 * Reads the system interface list with getifaddrs() and hands each entry to a visitor as an
 * InterfaceEntry, adding the link-layer byte counters where the kernel supplies them. The list is
 * held by a unique_ptr whose deleter calls freeifaddrs(), so it is released on every path after a
 * successful read, including when the visitor throws. Entry names point into that list, so they
 * stop being valid once forEachEntry() returns.
 */
#include "platform/net/InterfaceListSource.h"

#include <ifaddrs.h>
#include <linux/if_link.h>
#include <sys/socket.h>

namespace net {

namespace {

struct InterfaceListDeleter {
    void operator()(ifaddrs* list) const { freeifaddrs(list); }
};

class SystemInterfaceListSource final : public InterfaceListSource {
public:
    bool forEachEntry(const std::function<void(const InterfaceEntry&)>& visit) override
    {
        ifaddrs* raw = nullptr;
        if (getifaddrs(&raw) != 0)
            return false;
        std::unique_ptr<ifaddrs, InterfaceListDeleter> list(raw);
        for (auto* entry = list.get(); entry; entry = entry->ifa_next) {
            InterfaceEntry item;
            // An entry without a name or an address still reaches the visitor, with an empty name
            // or the AF_UNSPEC family.
            item.name = entry->ifa_name ? entry->ifa_name : "";
            item.family = entry->ifa_addr ? entry->ifa_addr->sa_family : AF_UNSPEC;
            item.flags = entry->ifa_flags;
            // Only link-layer entries point at statistics; the others point at nothing or at
            // something else, so the family decides.
            if (item.family == AF_PACKET && entry->ifa_data) {
                const auto* stats = static_cast<const rtnl_link_stats*>(entry->ifa_data);
                item.counters = LinkByteCounters { stats->rx_bytes, stats->tx_bytes };
            }
            visit(item);
        }
        return true;
    }
};

}

std::unique_ptr<InterfaceListSource> makeSystemInterfaceListSource()
{
    return std::make_unique<SystemInterfaceListSource>();
}

}
