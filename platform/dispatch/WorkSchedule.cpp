/*
 * Keeps a queue's pending work in two containers under one mutex: tasks for now in a deque stamped
 * with their post time, and delayed ones in a map ordered by deadline, then sequence number.
 * Posting notifies the condition variable. Takers compare the two fronts by key, so the smallest
 * key runs first. The waiting calls sleep until the next deadline or a notification.
 */
#include "platform/dispatch/WorkSchedule.h"

namespace dispatch {

void WorkSchedule::post(Task task)
{
    {
        std::lock_guard lock(m_mutex);
        // The key is the post time plus a sequence number shared with delayed work, so equal times
        // fall back to posting order.
        m_now.push_back({ { clock().now(), m_nextSequence++ }, std::move(task) });
    }
    m_wake.notify_one();
}

void WorkSchedule::postAt(TimePoint deadline, Task task)
{
    {
        std::lock_guard lock(m_mutex);
        m_delayed.emplace(Key { deadline, m_nextSequence++ }, std::move(task));
    }
    m_wake.notify_one();
}

std::optional<Task> WorkSchedule::takeDue()
{
    std::lock_guard lock(m_mutex);
    return takeDue(clock().now());
}

std::size_t WorkSchedule::runDue()
{
    std::size_t ran = 0;
    // Each take holds the lock only briefly and the task runs outside it, so a task may post; work
    // it posts for now is due at once and runs in this same pass.
    while (auto task = takeDue()) {
        (*task)();
        ++ran;
    }
    return ran;
}

std::optional<TimePoint> WorkSchedule::nextDeadline() const
{
    std::lock_guard lock(m_mutex);
    if (m_delayed.empty())
        return std::nullopt;
    return m_delayed.begin()->first.first;
}

void WorkSchedule::discardAll()
{
    // Destroyed outside the lock: a task's captures may post again when they die.
    std::deque<Posted> now;
    std::map<Key, Task> delayed;
    {
        std::lock_guard lock(m_mutex);
        now.swap(m_now);
        delayed.swap(m_delayed);
    }
}

Task WorkSchedule::waitAndTake(const std::function<bool()>& paused)
{
    std::unique_lock lock(m_mutex);
    for (;;) {
        auto now = clock().now();
        bool due = hasDue(now);
        if (due && !paused())
            return *takeDue(now);
        // When work is due but paused, sleep() waits with no deadline until wakeAll() or a post.
        sleep(lock, due);
    }
}

void WorkSchedule::waitForDueOr(const std::function<bool()>& stopped)
{
    std::unique_lock lock(m_mutex);
    bool due = hasDue(clock().now());
    // Sleeps at most once and returns on any notification, so callers check again in a loop.
    if (!due && !stopped())
        sleep(lock, due);
}

void WorkSchedule::wakeAll()
{
    // Taking the lock orders this wake after a sleeper's last look at its condition.
    {
        std::lock_guard lock(m_mutex);
    }
    m_wake.notify_all();
}

bool WorkSchedule::hasDue(TimePoint now) const
{
    return !m_now.empty() || (!m_delayed.empty() && m_delayed.begin()->first.first <= now);
}

std::optional<Task> WorkSchedule::takeDue(TimePoint now)
{
    bool delayedDue = !m_delayed.empty() && m_delayed.begin()->first.first <= now;
    // Example: a delayed task keyed (5, 0) and a task posted at time 7 keyed (7, 1). At time 8 the
    // delayed one runs first because its key is smaller.
    if (!m_now.empty() && (!delayedDue || m_now.front().key < m_delayed.begin()->first)) {
        Task task = std::move(m_now.front().task);
        m_now.pop_front();
        return task;
    }
    if (!delayedDue)
        return std::nullopt;
    auto first = m_delayed.begin();
    Task task = std::move(first->second);
    m_delayed.erase(first);
    return task;
}

void WorkSchedule::sleep(std::unique_lock<std::mutex>& lock, bool due)
{
    // Work that is due but held back waits for wakeAll(); otherwise the next deadline wakes
    // us, on a clock that follows real time.
    if (!due && !m_delayed.empty()) {
        // When the clock gives no real deadline, this falls through to an unbounded wait that only
        // a post or wakeAll() ends.
        if (auto real = clock().realDeadline(m_delayed.begin()->first.first)) {
            m_wake.wait_until(lock, *real);
            return;
        }
    }
    m_wake.wait(lock);
}

}
