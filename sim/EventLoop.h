#pragma once

#include "platform/dispatch/Clock.h"

#include <functional>

namespace sim {

// Drives the main queue while a script waits. The simulator waits in real time; tests move
// a hand-driven clock instead.
class EventLoop {
public:
    virtual ~EventLoop() = default;

    // Runs main-queue work as it falls due until `done` answers true (asked after each batch
    // of work) or the process clock reaches `deadline`. Answers whether `done` held.
    virtual bool runUntil(dispatch::TimePoint deadline, const std::function<bool()>& done) = 0;
};

}
