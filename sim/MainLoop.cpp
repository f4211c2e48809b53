/*
 * Runs main-queue work on the calling thread in batches. Between batches it sleeps on a condition
 * variable, which the queue's wake-up handler signals, possibly from another thread.
 */
#include "sim/MainLoop.h"

#include "platform/dispatch/MainQueue.h"
#include "sim/RealWakeTime.h"

#include <condition_variable>
#include <mutex>

namespace sim {

struct MainLoop::Wake {
    std::mutex mutex;
    std::condition_variable posted;
    bool pending { false };

    void notify()
    {
        {
            std::lock_guard lock(mutex);
            pending = true;
        }
        posted.notify_one();
    }
};

MainLoop::MainLoop()
    : m_wake(std::make_shared<Wake>())
{
    dispatch::mainQueue().setWakeUpHandler([wake = m_wake] { wake->notify(); });
}

MainLoop::~MainLoop()
{
    dispatch::mainQueue().setWakeUpHandler({});
}

bool MainLoop::runUntil(dispatch::TimePoint deadline, const std::function<bool()>& done)
{
    for (;;) {
        {
            // Posts from here on wake the wait below; earlier ones are run now.
            std::lock_guard lock(m_wake->mutex);
            m_wake->pending = false;
        }
        dispatch::mainQueue().runPending();
        if (done && done())
            return true;
        // Checked after done, so a condition met by the last batch counts even past the deadline.
        if (dispatch::clock().now() >= deadline)
            return false;
        auto wakeAt = realWakeTime(deadline);
        // A timeout, a post or a spurious wakeup all lead back round the loop, which runs whatever
        // fell due and checks again.
        std::unique_lock lock(m_wake->mutex);
        if (wakeAt)
            m_wake->posted.wait_until(lock, *wakeAt, [&] { return m_wake->pending; });
        else
            m_wake->posted.wait(lock, [&] { return m_wake->pending; });
    }
}

}
