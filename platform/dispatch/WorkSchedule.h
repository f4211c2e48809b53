#pragma once

#include "platform/dispatch/Queue.h"

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <map>
#include <mutex>
#include <optional>
#include <utility>

namespace dispatch {

// The waiting work of one queue: tasks to run now in posting order, and delayed tasks by
// deadline with ties in posting order. Any thread may post; the queue's own threads take.
class WorkSchedule {
public:
    void post(Task task);
    void postAt(TimePoint deadline, Task task);

    // The next task due on the process clock. Work posted to run now counts as due from the
    // moment it was posted, so delayed work that fell due before it still runs first.
    std::optional<Task> takeDue();
    // Runs every task that is due on the calling thread, including those they post for now.
    std::size_t runDue();
    std::optional<TimePoint> nextDeadline() const;
    void discardAll();

    // Blocks until a task is due while `paused()` is false, and takes it.
    Task waitAndTake(const std::function<bool()>& paused);
    // Blocks until a task is due or `stopped()` is true.
    void waitForDueOr(const std::function<bool()>& stopped);
    // Makes every waiting thread look at the clock and its condition again; call it after
    // changing what `paused` or `stopped` read.
    void wakeAll();

private:
    using Key = std::pair<TimePoint, std::uint64_t>;

    struct Posted {
        Key key;
        Task task;
    };

    bool hasDue(TimePoint now) const;
    std::optional<Task> takeDue(TimePoint now);
    void sleep(std::unique_lock<std::mutex>& lock, bool due);

    mutable std::mutex m_mutex;
    std::condition_variable m_wake;
    std::deque<Posted> m_now;
    std::map<Key, Task> m_delayed;
    std::uint64_t m_nextSequence { 0 };
};

}
