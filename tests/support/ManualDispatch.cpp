/*
 * Gives tests control of both dispatch queues and of time. advance() steps the manual clock from
 * deadline to deadline, draining both queues after each step.
 */
#include "support/ManualDispatch.h"

#include "platform/dispatch/GlobalQueue.h"
#include "platform/dispatch/MainQueue.h"

#include <algorithm>

namespace test {

namespace {

void discardAll()
{
    dispatch::mainQueue().discardAllForTesting();
    dispatch::globalQueue().discardAllForTesting();
}

std::optional<dispatch::TimePoint> earliestDeadline()
{
    auto main = dispatch::mainQueue().nextDeadline();
    auto global = dispatch::globalQueue().nextDeadline();
    // With both queues holding timers the earlier deadline wins; otherwise whichever queue has
    // one, or none.
    if (main && global)
        return std::min(*main, *global);
    return main ? main : global;
}

}

ManualDispatch::ManualDispatch()
{
    dispatch::globalQueue().setManual(true);
    discardAll();
    dispatch::setClock(m_clock);
}

ManualDispatch::~ManualDispatch()
{
    // Leftovers carry deadlines on the manual clock and capture the test's objects.
    discardAll();
    dispatch::setClock(std::make_shared<dispatch::SteadyClock>());
    dispatch::globalQueue().setManual(false);
}

void ManualDispatch::advance(dispatch::Duration span)
{
    auto end = m_clock->now() + span;
    runUntilIdle();
    // The earliest deadline is read again after each drain, because work that ran may have
    // scheduled new timers.
    for (auto next = earliestDeadline(); next && *next <= end; next = earliestDeadline()) {
        // The max keeps the clock from going backwards when a deadline already lies in the past.
        m_clock->set(std::max(*next, m_clock->now()));
        runUntilIdle();
    }
    // For example, with span 5 s and a 2 s repeating timer, it fires at 2 s and 4 s, and then the
    // clock settles at 5 s.
    m_clock->set(end);
    runUntilIdle();
}

void ManualDispatch::runUntilIdle()
{
    for (;;) {
        // Both queues are drained until neither ran anything, since work on one may post to the
        // other.
        std::size_t ran = dispatch::mainQueue().runPending();
        ran += dispatch::globalQueue().runPending();
        if (ran == 0)
            return;
    }
}

}
