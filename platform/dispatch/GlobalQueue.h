#pragma once

#include "platform/dispatch/Queue.h"

#include <optional>

namespace dispatch {

// A small pool of worker threads; delayed work follows the process clock. In manual mode (for
// tests) nothing runs on its own: work waits until runPending() runs what is due on the
// calling thread.
class GlobalQueue final : public Queue {
public:
    static GlobalQueue& shared();

    void async(Task task) override;
    void after(Duration delay, Task task) override;
    bool isCurrent() const override;

    // Takes no more work and waits for the tasks running now. For the end of the process: a
    // worker that went on would touch objects that static destruction is freeing.
    void stop();

    void setManual(bool manual);
    std::size_t runPending();
    std::optional<TimePoint> nextDeadline() const;
    void discardAllForTesting();

private:
    GlobalQueue();
    struct State;
    State* m_state;
};

GlobalQueue& globalQueue();

}
