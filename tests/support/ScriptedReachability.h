#pragma once

#include "platform/net/ReachabilityMonitor.h"

#include <functional>

namespace test_support {

// A reachability source that reports whatever the test tells it to, as the system's routing
// changes would: while started, `*report` is the monitor's change handler; stopping clears it.
class ScriptedReachability final : public net::ReachabilitySource {
public:
    explicit ScriptedReachability(std::function<void(net::ReachabilityStatus)>* report)
        : m_report(report)
    {
    }

    void start(std::function<void(net::ReachabilityStatus)> onChange) override { *m_report = std::move(onChange); }
    void stop() override { *m_report = nullptr; }

private:
    std::function<void(net::ReachabilityStatus)>* m_report;
};

}
