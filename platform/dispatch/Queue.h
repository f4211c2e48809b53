#pragma once

#include "platform/dispatch/Clock.h"

#include <functional>

namespace dispatch {

using Task = std::function<void()>;

// A place where work runs: the main queue (the run loop of the main thread) or the global
// queue (a small thread pool).
class Queue {
public:
    virtual ~Queue() = default;

    virtual void async(Task task) = 0;
    // Runs the task once the process clock has reached now() + delay.
    virtual void after(Duration delay, Task task) = 0;
    // True while the calling thread is running this queue's work.
    virtual bool isCurrent() const = 0;
};

}
