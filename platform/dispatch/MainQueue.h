#pragma once

#include "platform/dispatch/Queue.h"

#include <optional>

namespace dispatch {

// The main run loop. Work runs in the order it was posted; delayed work and timers run in
// the order of their deadlines (ties in posting order), after the work posted before them.
// Any thread may post; only the thread that drives the loop runs the work.
class MainQueue final : public Queue {
public:
    static MainQueue& shared();

    void async(Task task) override;
    void after(Duration delay, Task task) override;
    bool isCurrent() const override;

    // Runs everything that is due at the clock's current time, including work that such work
    // posts for now, and returns how many tasks ran. Never waits.
    std::size_t runPending();
    // The earliest deadline of delayed work still waiting, if any.
    std::optional<TimePoint> nextDeadline() const;
    // Blocks the calling thread, running work as it becomes due, until stop() is called. It
    // sleeps towards the next deadline; with a hand-moved clock it sleeps until the clock moves.
    void run();
    // Ends run() from any thread; a stop() that comes while run() is not running ends the next
    // run() at once.
    void stop();
    // Called (from any thread) whenever work is posted, so an outer event loop can wake up.
    void setWakeUpHandler(std::function<void()> handler);
    // Drops every waiting task; for tests that must start from an empty loop.
    void discardAllForTesting();

private:
    MainQueue();
    struct State;
    State* m_state;
};

MainQueue& mainQueue();

}
