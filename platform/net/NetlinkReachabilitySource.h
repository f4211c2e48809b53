#pragma once

#include "platform/foundation/FileDescriptor.h"
#include "platform/net/ReachabilityMonitor.h"

#include <thread>

namespace net {

// Watches rtnetlink for link, address and route changes on a worker thread and reports the
// routing table's reachability once at start and after every batch of changes.
class NetlinkReachabilitySource final : public ReachabilitySource {
public:
    ~NetlinkReachabilitySource() override;

    void start(std::function<void(ReachabilityStatus)> onChange) override;
    void stop() override;

private:
    static void watch(foundation::FileDescriptor events, int wakeUp, std::function<void(ReachabilityStatus)> onChange);

    foundation::FileDescriptor m_wakeUp;
    std::thread m_thread;
};

}
