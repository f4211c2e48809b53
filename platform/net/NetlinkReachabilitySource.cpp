/*
 * Reports reachability from a worker thread that subscribes to the rtnetlink link, address and
 * route groups and re-reads the routing table whenever messages arrive. start() stops any earlier
 * thread, opens the socket and an eventfd, and moves the socket into the thread. stop() writes to
 * the eventfd to wake poll(), joins the thread, and only then closes the eventfd, so the
 * descriptor outlives the thread that polls it.
 */
#include "platform/net/NetlinkReachabilitySource.h"

#include "platform/foundation/Log.h"
#include "platform/net/RoutingTable.h"

#include <array>
#include <cerrno>
#include <cstring>
#include <linux/netlink.h>
#include <linux/rtnetlink.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>

namespace net {

std::unique_ptr<ReachabilitySource> makeNetlinkReachabilitySource()
{
    return std::make_unique<NetlinkReachabilitySource>();
}

NetlinkReachabilitySource::~NetlinkReachabilitySource()
{
    stop();
}

void NetlinkReachabilitySource::start(std::function<void(ReachabilityStatus)> onChange)
{
    stop();
    foundation::FileDescriptor events(::socket(AF_NETLINK, SOCK_RAW | SOCK_CLOEXEC | SOCK_NONBLOCK, NETLINK_ROUTE));
    sockaddr_nl address {};
    address.nl_family = AF_NETLINK;
    address.nl_groups = RTMGRP_LINK | RTMGRP_IPV4_IFADDR | RTMGRP_IPV6_IFADDR | RTMGRP_IPV4_ROUTE | RTMGRP_IPV6_ROUTE;
    // When the socket or the bind fails, `events` is left invalid and the thread polls only the
    // eventfd.
    if (!events.valid() || ::bind(events.get(), reinterpret_cast<sockaddr*>(&address), sizeof address) < 0) {
        // Without events the status is still reported once; changes go unnoticed.
        foundation::systemLog(std::string("Cannot watch the routing table: ") + std::strerror(errno));
        events.close();
    }
    m_wakeUp = foundation::FileDescriptor(::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK));
    // Without an eventfd, stop() could not wake a thread, so none is started and the single report
    // runs on the caller's thread.
    if (!m_wakeUp.valid()) {
        foundation::systemLog(std::string("Cannot start the reachability watcher: ") + std::strerror(errno));
        onChange(reachabilityFromRoutingTable());
        return;
    }
    m_thread = std::thread(&NetlinkReachabilitySource::watch, std::move(events), m_wakeUp.get(), std::move(onChange));
}

void NetlinkReachabilitySource::stop()
{
    if (!m_thread.joinable())
        return;
    std::uint64_t one = 1;
    if (::write(m_wakeUp.get(), &one, sizeof one) < 0)
        foundation::systemLog(std::string("Cannot wake the reachability watcher: ") + std::strerror(errno));
    m_thread.join();
    m_wakeUp.close();
}

void NetlinkReachabilitySource::watch(foundation::FileDescriptor events, int wakeUp, std::function<void(ReachabilityStatus)> onChange)
{
    onChange(reachabilityFromRoutingTable());
    std::array<pollfd, 2> watched { { { wakeUp, POLLIN, 0 }, { events.get(), POLLIN, 0 } } };
    nfds_t count = events.valid() ? 2 : 1;
    alignas(nlmsghdr) std::array<char, 16384> buffer;
    for (;;) {
        if (::poll(watched.data(), count, -1) < 0) {
            if (errno == EINTR)
                continue;
            return;
        }
        // Any event on the eventfd, an error included, ends the thread; the counter is never read
        // because the descriptor is closed after the join.
        if (watched[0].revents)
            return;
        // Drain the whole batch first so that one burst of changes gives one report.
        bool changed = false;
        while (::recv(events.get(), buffer.data(), buffer.size(), 0) > 0)
            changed = true;
        // The drain ends when the non-blocking recv() fails. ENOBUFS means the kernel dropped
        // messages because the socket buffer overflowed, so the table is re-read even though
        // nothing was received.
        if (changed || errno == ENOBUFS)
            onChange(reachabilityFromRoutingTable());
    }
}

}
