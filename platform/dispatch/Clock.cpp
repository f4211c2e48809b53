/*
 * Keeps the process clock in a leaked Installed record: the owning pointer, every replaced clock,
 * the change handlers and a raw pointer for lock-free reads. clock() reads only that atomic
 * pointer. setClock swaps the owner under the mutex, keeps the old clock in retired, publishes the
 * new pointer and then runs the handlers. ManualClock moves its own time under its mutex and runs
 * the same handlers.
 */
#include "platform/dispatch/Clock.h"

#include <atomic>
#include <vector>

namespace dispatch {

namespace {

struct Installed {
    std::mutex mutex;
    std::shared_ptr<Clock> current { std::make_shared<SteadyClock>() };
    // Replaced clocks are never released, so a reference taken from clock() on another thread
    // stays valid.
    std::vector<std::shared_ptr<Clock>> retired;
    std::vector<std::function<void()>> changeHandlers;
    std::atomic<Clock*> fast { current.get() };
};

// Never destroyed: worker threads may still read the clock while the process exits.
Installed& installed()
{
    static Installed* state = new Installed;
    return *state;
}

void runChangeHandlers()
{
    // Handlers are copied and run outside the lock, so a handler may call addClockChangeHandler
    // without deadlocking.
    std::vector<std::function<void()>> handlers;
    {
        std::lock_guard lock(installed().mutex);
        handlers = installed().changeHandlers;
    }
    for (auto& handler : handlers)
        handler();
}

}

TimePoint SteadyClock::now() const
{
    return std::chrono::steady_clock::now();
}

std::optional<std::chrono::steady_clock::time_point> SteadyClock::realDeadline(TimePoint deadline) const
{
    return std::chrono::time_point_cast<std::chrono::steady_clock::duration>(deadline);
}

ManualClock::ManualClock(TimePoint start)
    : m_now(start)
{
}

TimePoint ManualClock::now() const
{
    std::lock_guard lock(m_mutex);
    return m_now;
}

std::optional<std::chrono::steady_clock::time_point> ManualClock::realDeadline(TimePoint) const
{
    // There is no real deadline, so a sleeper waits until advance or set runs the change handlers.
    return std::nullopt;
}

void ManualClock::advance(Duration by)
{
    {
        std::lock_guard lock(m_mutex);
        m_now += by;
    }
    // Handlers run after the mutex is released, so they can call now() on this clock.
    runChangeHandlers();
}

void ManualClock::set(TimePoint to)
{
    {
        std::lock_guard lock(m_mutex);
        m_now = to;
    }
    runChangeHandlers();
}

Clock& clock()
{
    return *installed().fast.load(std::memory_order_acquire);
}

void setClock(std::shared_ptr<Clock> clock)
{
    if (!clock)
        clock = std::make_shared<SteadyClock>();
    {
        auto& state = installed();
        std::lock_guard lock(state.mutex);
        state.retired.push_back(std::move(state.current));
        state.current = std::move(clock);
        // The release store pairs with the acquire load in clock(), so a reader sees the new clock
        // fully constructed.
        state.fast.store(state.current.get(), std::memory_order_release);
    }
    runChangeHandlers();
}

void addClockChangeHandler(std::function<void()> handler)
{
    std::lock_guard lock(installed().mutex);
    installed().changeHandlers.push_back(std::move(handler));
}

}
