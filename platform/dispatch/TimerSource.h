#pragma once

#include "platform/dispatch/Queue.h"

#include <cstdint>
#include <memory>

namespace dispatch {

// A repeating timer whose handler runs on a given queue. It is made suspended; resume()
// starts it. setTimer() replaces the schedule of a running timer; cancel() stops it for good,
// also from inside its own handler. While scheduled the source keeps itself alive, so its
// owner may drop it; the handler (and what it captures) is released on cancel().
class TimerSource : public std::enable_shared_from_this<TimerSource> {
public:
    static std::shared_ptr<TimerSource> create(Queue& queue);
    ~TimerSource();

    // First event at `start`, then every `interval` (a non-positive interval fires once).
    // Events that fall due while the queue is busy run once, not once each. `leeway` is how
    // late an event may run; our queues run events at their deadline, so it is not needed.
    void setTimer(TimePoint start, Duration interval, Duration leeway);
    void setEventHandler(std::function<void()> handler);
    void resume();
    // Once cancel() returns the handler does not run again; called from another thread while
    // the handler runs, it waits for the handler to finish.
    void cancel();
    bool isCancelled() const;

private:
    explicit TimerSource(Queue& queue);
    void arm(TimePoint deadline, std::uint64_t generation);
    void fire(TimePoint deadline, std::uint64_t generation);

    struct State;
    std::shared_ptr<State> m_state;
};

}
