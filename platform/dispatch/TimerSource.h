#pragma once

#include "platform/dispatch/Queue.h"

#include <memory>

namespace dispatch {

// A repeating timer whose handler runs on a given queue. It is made suspended; resume()
// starts it. setTimer() replaces the schedule of a running timer; cancel() stops it for good,
// also from inside its own handler.
class TimerSource : public std::enable_shared_from_this<TimerSource> {
public:
    static std::shared_ptr<TimerSource> create(Queue& queue);
    ~TimerSource();

    // First event at `start`, then every `interval`; `leeway` is how late an event may run.
    void setTimer(TimePoint start, Duration interval, Duration leeway);
    void setEventHandler(std::function<void()> handler);
    void resume();
    void cancel();
    bool isCancelled() const;

private:
    explicit TimerSource(Queue& queue);
    struct State;
    std::shared_ptr<State> m_state;
};

}
