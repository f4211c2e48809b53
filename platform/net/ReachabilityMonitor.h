#pragma once

#include <functional>
#include <memory>

namespace net {

enum class ReachabilityStatus : int {
    Unknown = -1,      // before the first report; never passed to a handler
    NotReachable = 0,
    ViaWWAN = 1,       // cellular
    ViaWiFi = 2,       // every other interface
};

// Where the monitor's status comes from: the rtnetlink backend in the process, a scripted one
// in tests. A source calls its change handler from any thread, with the current status once
// shortly after start() and again at every change the system signals.
class ReachabilitySource {
public:
    virtual ~ReachabilitySource() = default;
    virtual void start(std::function<void(ReachabilityStatus)> onChange) = 0;
    virtual void stop() = 0;
};

std::unique_ptr<ReachabilitySource> makeNetlinkReachabilitySource();

// One process-wide monitor with one status handler at a time; handlers run on the main queue.
class ReachabilityMonitor {
public:
    static ReachabilityMonitor& shared();

    void setStatusHandler(std::function<void(ReachabilityStatus)> handler);
    // Begins watching, restarting when already started.
    void start();
    // No further reports until the next start; the handler stays set.
    void stop();
    ReachabilityStatus status() const;

    // Replaces the backend (tests); takes effect at the next start().
    void setSource(std::unique_ptr<ReachabilitySource> source);

private:
    ReachabilityMonitor();
    struct State;
    std::shared_ptr<State> m_state;
};

}
