/*
 * Decides reachability from the kernel's default routes. It dumps the IPv4 and IPv6 routing tables
 * over one rtnetlink socket and keeps the output interfaces of unicast default routes in the main
 * table, then checks each interface's IFF_UP flag and sysfs device type. Any interface that is up
 * and not WWAN gives ViaWiFi at once; if only WWAN interfaces are up, the answer is ViaWWAN;
 * otherwise it is NotReachable. A socket that cannot be opened or a dump that cannot be read
 * yields fewer interfaces rather than an error, so it shows as NotReachable.
 */
#include "platform/net/RoutingTable.h"

#include "platform/foundation/FileDescriptor.h"

#include <array>
#include <fstream>
#include <linux/netlink.h>
#include <linux/rtnetlink.h>
#include <net/if.h>
#include <sys/ioctl.h>
#include <sys/socket.h>

namespace net {

namespace {

// NLMSG_OK, with the remaining length kept signed as NLMSG_NEXT needs it, compared without
// mixing signs.
bool messageFits(const nlmsghdr* header, int left)
{
    // Rejects a header that claims less than a header's size or more than the bytes left, so the
    // loop stops on truncated data instead of reading past the buffer.
    return left >= static_cast<int>(sizeof(nlmsghdr)) && header->nlmsg_len >= sizeof(nlmsghdr)
        && header->nlmsg_len <= static_cast<unsigned>(left);
}

void collectDefaultRoute(const nlmsghdr* header, std::vector<int>& interfaces)
{
    const auto* route = static_cast<const rtmsg*>(NLMSG_DATA(header));
    // A default route has a destination prefix length of 0; other route types, such as unreachable
    // or blackhole, are skipped.
    if (route->rtm_dst_len != 0 || route->rtm_type != RTN_UNICAST)
        return;
    // rtm_table holds only 8 bits. When RTA_TABLE is present, it gives the full table id and
    // overrides it, so the main-table test waits until all attributes have been read.
    unsigned table = route->rtm_table;
    std::vector<int> found;
    int length = static_cast<int>(RTM_PAYLOAD(header));
    for (const rtattr* attribute = RTM_RTA(route); RTA_OK(attribute, length); attribute = RTA_NEXT(attribute, length)) {
        if (attribute->rta_type == RTA_TABLE) {
            table = *static_cast<const unsigned*>(RTA_DATA(attribute));
        } else if (attribute->rta_type == RTA_OIF) {
            found.push_back(*static_cast<const int*>(RTA_DATA(attribute)));
        } else if (attribute->rta_type == RTA_MULTIPATH) {
            // A multipath route lists one interface per next hop, and all of them are collected.
            int left = static_cast<int>(RTA_PAYLOAD(attribute));
            for (const auto* hop = static_cast<const rtnexthop*>(RTA_DATA(attribute)); RTNH_OK(hop, left);
                 left -= RTNH_ALIGN(hop->rtnh_len), hop = RTNH_NEXT(hop))
                found.push_back(hop->rtnh_ifindex);
        }
    }
    if (table == RT_TABLE_MAIN)
        interfaces.insert(interfaces.end(), found.begin(), found.end());
}

void dumpDefaultRoutes(int socket, unsigned char family, unsigned sequence, std::vector<int>& interfaces)
{
    struct {
        nlmsghdr header;
        rtmsg message;
    } request {};
    request.header.nlmsg_len = NLMSG_LENGTH(sizeof(rtmsg));
    request.header.nlmsg_type = RTM_GETROUTE;
    request.header.nlmsg_flags = NLM_F_REQUEST | NLM_F_DUMP;
    // Each family's dump uses its own sequence number, and replies that carry another number are
    // ignored.
    request.header.nlmsg_seq = sequence;
    request.message.rtm_family = family;
    if (::send(socket, &request, request.header.nlmsg_len, 0) < 0)
        return;

    alignas(nlmsghdr) std::array<char, 32768> buffer;
    for (;;) {
        ssize_t received = ::recv(socket, buffer.data(), buffer.size(), 0);
        // A dump may span several datagrams on this blocking socket. Reading goes on until
        // NLMSG_DONE or NLMSG_ERROR arrives for this sequence, or until recv() fails or returns
        // nothing.
        if (received <= 0)
            return;
        int left = static_cast<int>(received);
        for (auto* header = reinterpret_cast<const nlmsghdr*>(buffer.data()); messageFits(header, left); header = NLMSG_NEXT(header, left)) {
            if (header->nlmsg_seq != sequence)
                continue;
            if (header->nlmsg_type == NLMSG_DONE || header->nlmsg_type == NLMSG_ERROR)
                return;
            if (header->nlmsg_type == RTM_NEWROUTE)
                collectDefaultRoute(header, interfaces);
        }
    }
}

bool isUp(int interfaceIndex, std::string& name)
{
    char buffer[IF_NAMESIZE] {};
    // An index that no longer has a name, for example an interface removed since the dump, counts
    // as not up.
    if (!if_indextoname(static_cast<unsigned>(interfaceIndex), buffer))
        return false;
    name = buffer;
    foundation::FileDescriptor probe(::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0));
    if (!probe.valid())
        return false;
    ifreq request {};
    // At most IF_NAMESIZE - 1 bytes are copied into the zeroed request, so the name stays
    // terminated.
    name.copy(request.ifr_name, IF_NAMESIZE - 1);
    if (::ioctl(probe.get(), SIOCGIFFLAGS, &request) < 0)
        return false;
    return request.ifr_flags & IFF_UP;
}

}

std::vector<int> defaultRouteInterfaces()
{
    std::vector<int> interfaces;
    foundation::FileDescriptor socket(::socket(AF_NETLINK, SOCK_RAW | SOCK_CLOEXEC, NETLINK_ROUTE));
    if (!socket.valid())
        return interfaces;
    dumpDefaultRoutes(socket.get(), AF_INET, 1, interfaces);
    dumpDefaultRoutes(socket.get(), AF_INET6, 2, interfaces);
    return interfaces;
}

bool isWwanInterface(const std::string& name)
{
    std::ifstream uevent("/sys/class/net/" + name + "/uevent");
    for (std::string line; std::getline(uevent, line);) {
        // The first DEVTYPE line decides. Without one, or without a readable uevent file, a name
        // starting with "wwan" counts as WWAN.
        if (line.rfind("DEVTYPE=", 0) == 0)
            return line == "DEVTYPE=wwan";
    }
    return name.rfind("wwan", 0) == 0;
}

ReachabilityStatus reachabilityFromRoutingTable()
{
    bool cellular = false;
    // Default routes via an up wwan0 and an up eth0 give ViaWiFi, and wwan0 alone gives ViaWWAN;
    // an interface that is down is skipped.
    for (int index : defaultRouteInterfaces()) {
        std::string name;
        if (!isUp(index, name))
            continue;
        if (!isWwanInterface(name))
            return ReachabilityStatus::ViaWiFi;
        cellular = true;
    }
    return cellular ? ReachabilityStatus::ViaWWAN : ReachabilityStatus::NotReachable;
}

}
