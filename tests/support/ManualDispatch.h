#pragma once

#include "platform/dispatch/Clock.h"

#include <memory>

namespace test {

// Puts both queues under a test's hand for its lifetime: a ManualClock becomes the process
// clock, the global queue waits for runPending(), and leftover work from earlier tests is
// dropped. On destruction the steady clock and the automatic global queue come back.
class ManualDispatch {
public:
    ManualDispatch();
    ~ManualDispatch();

    ManualDispatch(const ManualDispatch&) = delete;
    ManualDispatch& operator=(const ManualDispatch&) = delete;

    dispatch::ManualClock& clock() const { return *m_clock; }
    dispatch::TimePoint now() const { return m_clock->now(); }

    // Moves time forward through every deadline within `span`, one at a time, running what
    // falls due at each step, so a repeating timer fires once per interval.
    void advance(dispatch::Duration span);
    // Runs both queues until nothing is due at the current time.
    void runUntilIdle();

private:
    std::shared_ptr<dispatch::ManualClock> m_clock { std::make_shared<dispatch::ManualClock>() };
};

}
