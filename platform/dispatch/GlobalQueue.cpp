#include "platform/dispatch/GlobalQueue.h"

#include "platform/dispatch/ScopedFlag.h"
#include "platform/dispatch/WorkSchedule.h"

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>

namespace dispatch {

namespace {

constexpr int WorkerCount = 4;

thread_local bool t_runningGlobalQueue = false;

}

struct GlobalQueue::State {
    WorkSchedule schedule;
    std::atomic<bool> manual { false };
    std::mutex runningMutex;
    std::condition_variable runningChanged;
    bool stopped { false };
    int running { 0 };

    // Workers also sleep towards the next deadline, so no separate timer thread is needed.
    void work()
    {
        t_runningGlobalQueue = true;
        for (;;) {
            Task task = schedule.waitAndTake([this] { return manual.load(); });
            {
                std::unique_lock lock(runningMutex);
                // Once stopped, a worker keeps what it took and waits for the process to end:
                // even destroying the task could touch what is being freed.
                runningChanged.wait(lock, [this] { return !stopped; });
                ++running;
            }
            task();
            {
                std::lock_guard lock(runningMutex);
                --running;
            }
            runningChanged.notify_all();
        }
    }
};

GlobalQueue& GlobalQueue::shared()
{
    // Never destroyed, like its detached workers, which may be busy while the process exits.
    static GlobalQueue* queue = new GlobalQueue;
    return *queue;
}

GlobalQueue& globalQueue()
{
    return GlobalQueue::shared();
}

GlobalQueue::GlobalQueue()
    : m_state(new State)
{
    addClockChangeHandler([state = m_state] { state->schedule.wakeAll(); });
    for (int i = 0; i < WorkerCount; ++i)
        std::thread([state = m_state] { state->work(); }).detach();
}

void GlobalQueue::async(Task task)
{
    m_state->schedule.post(std::move(task));
}

void GlobalQueue::after(Duration delay, Task task)
{
    m_state->schedule.postAt(clock().now() + delay, std::move(task));
}

bool GlobalQueue::isCurrent() const
{
    return t_runningGlobalQueue;
}

void GlobalQueue::stop()
{
    std::unique_lock lock(m_state->runningMutex);
    m_state->stopped = true;
    m_state->runningChanged.wait(lock, [this] { return m_state->running == 0; });
}

void GlobalQueue::setManual(bool manual)
{
    m_state->manual = manual;
    m_state->schedule.wakeAll();
}

std::size_t GlobalQueue::runPending()
{
    ScopedFlag running(t_runningGlobalQueue);
    return m_state->schedule.runDue();
}

std::optional<TimePoint> GlobalQueue::nextDeadline() const
{
    return m_state->schedule.nextDeadline();
}

void GlobalQueue::discardAllForTesting()
{
    m_state->schedule.discardAll();
}

}
