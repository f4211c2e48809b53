#pragma once

#include "platform/net/ReachabilityMonitor.h"

namespace sim {

// Reports one status at every start and never a change: the network chosen on the command
// line in place of the system's.
class FixedReachabilitySource final : public net::ReachabilitySource {
public:
    explicit FixedReachabilitySource(net::ReachabilityStatus status);

    void start(std::function<void(net::ReachabilityStatus)> onChange) override;
    void stop() override { }

private:
    net::ReachabilityStatus m_status;
};

}
