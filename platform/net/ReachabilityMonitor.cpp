#include "platform/net/ReachabilityMonitor.h"

#include "platform/dispatch/MainQueue.h"

#include <atomic>
#include <mutex>

namespace net {

// Reports travel from the source's thread to the main queue; a report of an earlier start,
// or one that arrives after stop(), finds another generation and is dropped.
struct ReachabilityMonitor::State {
    std::mutex mutex;
    std::function<void(ReachabilityStatus)> handler;
    std::unique_ptr<ReachabilitySource> source;
    std::uint64_t generation { 0 };
    bool started { false };
    std::atomic<ReachabilityStatus> status { ReachabilityStatus::Unknown };
};

ReachabilityMonitor& ReachabilityMonitor::shared()
{
    static ReachabilityMonitor monitor;
    return monitor;
}

ReachabilityMonitor::ReachabilityMonitor()
    : m_state(std::make_shared<State>())
{
}

void ReachabilityMonitor::setStatusHandler(std::function<void(ReachabilityStatus)> handler)
{
    std::lock_guard lock(m_state->mutex);
    m_state->handler = std::move(handler);
}

void ReachabilityMonitor::start()
{
    stop();
    std::lock_guard lock(m_state->mutex);
    if (!m_state->source)
        m_state->source = makeNetlinkReachabilitySource();
    m_state->started = true;
    std::uint64_t generation = m_state->generation;
    std::weak_ptr<State> weakState = m_state;
    m_state->source->start([weakState, generation](ReachabilityStatus status) {
        if (status == ReachabilityStatus::Unknown)
            return;
        dispatch::mainQueue().async([weakState, generation, status] {
            auto state = weakState.lock();
            if (!state)
                return;
            std::function<void(ReachabilityStatus)> handler;
            {
                std::lock_guard lock(state->mutex);
                if (!state->started || state->generation != generation)
                    return;
                state->status = status;
                handler = state->handler;
            }
            if (handler)
                handler(status);
        });
    });
}

void ReachabilityMonitor::stop()
{
    // The source's thread only posts to the main queue and never takes this lock, so stopping
    // it while holding the lock cannot deadlock.
    std::lock_guard lock(m_state->mutex);
    if (!m_state->started)
        return;
    m_state->started = false;
    ++m_state->generation;
    m_state->source->stop();
}

ReachabilityStatus ReachabilityMonitor::status() const
{
    return m_state->status;
}

void ReachabilityMonitor::setSource(std::unique_ptr<ReachabilitySource> source)
{
    stop();
    std::lock_guard lock(m_state->mutex);
    m_state->source = std::move(source);
}

}
