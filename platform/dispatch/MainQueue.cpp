/*
 * Runs posted and delayed work on whichever thread calls run or runPending, marking that thread as
 * the main queue while it does. Each post also calls an optional wake-up handler, so an outside
 * event loop can schedule runPending. Otherwise run sleeps in the schedule until work is due, the
 * clock changes or stop is called.
 */
#include "platform/dispatch/MainQueue.h"

#include "platform/dispatch/ScopedFlag.h"
#include "platform/dispatch/WorkSchedule.h"

#include <atomic>
#include <mutex>

namespace dispatch {

namespace {

thread_local bool t_runningMainQueue = false;

}

struct MainQueue::State {
    WorkSchedule schedule;
    std::atomic<bool> stopRequested { false };
    std::mutex wakeUpMutex;
    std::function<void()> wakeUpHandler;

    void wakeUp()
    {
        // The handler is copied under the lock and called outside it, so it may call
        // setWakeUpHandler without deadlock.
        std::function<void()> handler;
        {
            std::lock_guard lock(wakeUpMutex);
            handler = wakeUpHandler;
        }
        if (handler)
            handler();
    }
};

MainQueue& MainQueue::shared()
{
    // Never destroyed: other threads may still post while the process exits.
    static MainQueue* queue = new MainQueue;
    return *queue;
}

MainQueue& mainQueue()
{
    return MainQueue::shared();
}

MainQueue::MainQueue()
    : m_state(new State)
{
    // A replaced or hand-moved clock wakes the sleeper in run so it measures its deadline again.
    addClockChangeHandler([state = m_state] { state->schedule.wakeAll(); });
}

void MainQueue::async(Task task)
{
    m_state->schedule.post(std::move(task));
    m_state->wakeUp();
}

void MainQueue::after(Duration delay, Task task)
{
    m_state->schedule.postAt(clock().now() + delay, std::move(task));
    m_state->wakeUp();
}

bool MainQueue::isCurrent() const
{
    return t_runningMainQueue;
}

std::size_t MainQueue::runPending()
{
    ScopedFlag running(t_runningMainQueue);
    return m_state->schedule.runDue();
}

std::optional<TimePoint> MainQueue::nextDeadline() const
{
    return m_state->schedule.nextDeadline();
}

void MainQueue::run()
{
    ScopedFlag running(t_runningMainQueue);
    for (;;) {
        runPending();
        // exchange clears the request as it reads it, so one stop ends one run and a later run
        // starts fresh. Due work still runs before the return.
        if (m_state->stopRequested.exchange(false))
            return;
        // Returns when work falls due or a stop is requested; stop's wakeAll makes the predicate
        // be checked again.
        m_state->schedule.waitForDueOr([this] { return m_state->stopRequested.load(); });
    }
}

void MainQueue::stop()
{
    m_state->stopRequested = true;
    m_state->schedule.wakeAll();
}

void MainQueue::setWakeUpHandler(std::function<void()> handler)
{
    std::lock_guard lock(m_state->wakeUpMutex);
    m_state->wakeUpHandler = std::move(handler);
}

void MainQueue::discardAllForTesting()
{
    m_state->schedule.discardAll();
    // Clears a stop that no run consumed, so the next run does not return at once.
    m_state->stopRequested = false;
}

}
