/*
 * Implements the timer as a chain of one-shot posts: arm() asks the queue to run fire() at a
 * deadline, and fire() runs the handler and, for a positive interval, arms the next event. The
 * shared State holds the schedule, handler and flags under one mutex. A generation number stamped
 * on each post lets setTimer() retire events already posted. setTimer() before resume() only
 * stores the schedule, and resume() arms it.
 */
#include "platform/dispatch/TimerSource.h"

#include <algorithm>
#include <mutex>
#include <optional>

namespace dispatch {

struct TimerSource::State {
    explicit State(Queue& queue)
        : queue(queue)
    {
    }

    struct Schedule {
        TimePoint start;
        Duration interval;
    };

    Queue& queue;
    // Held while the handler runs, so cancel() from another thread waits for it; recursive
    // because the handler may cancel or reschedule its own timer.
    std::recursive_mutex firing;
    mutable std::mutex mutex;
    std::function<void()> handler;
    std::optional<Schedule> schedule;
    // Bumped by every new schedule, so events posted for an older one do nothing.
    std::uint64_t generation { 0 };
    bool resumed { false };
    bool cancelled { false };

    // An event acts only if the source is not cancelled and no later setTimer() has replaced the
    // schedule it was posted for.
    bool isLive(std::uint64_t posted) const { return !cancelled && posted == generation; }
};

std::shared_ptr<TimerSource> TimerSource::create(Queue& queue)
{
    return std::shared_ptr<TimerSource>(new TimerSource(queue));
}

TimerSource::TimerSource(Queue& queue)
    : m_state(std::make_shared<State>(queue))
{
}

TimerSource::~TimerSource() = default;

void TimerSource::setTimer(TimePoint start, Duration interval, Duration)
{
    std::uint64_t generation;
    {
        std::lock_guard lock(m_state->mutex);
        if (m_state->cancelled)
            return;
        m_state->schedule = State::Schedule { start, interval };
        generation = ++m_state->generation;
        // While suspended only the schedule is stored; resume() arms it later.
        if (!m_state->resumed)
            return;
    }
    arm(start, generation);
}

void TimerSource::setEventHandler(std::function<void()> handler)
{
    std::lock_guard lock(m_state->mutex);
    // The old handler ends up in the parameter and is destroyed after the lock is released.
    if (!m_state->cancelled)
        std::swap(m_state->handler, handler);
}

void TimerSource::resume()
{
    TimePoint start;
    std::uint64_t generation;
    {
        std::lock_guard lock(m_state->mutex);
        // Only the first resume() arms anything; later calls return at once.
        if (m_state->cancelled || m_state->resumed)
            return;
        m_state->resumed = true;
        if (!m_state->schedule)
            return;
        start = m_state->schedule->start;
        generation = m_state->generation;
    }
    arm(start, generation);
}

void TimerSource::cancel()
{
    std::function<void()> released;
    // The firing lock comes first, as in fire(), so cancelling waits for a handler running on
    // another thread. The released handler was declared first, so it is destroyed after both locks
    // are released.
    std::lock_guard firing(m_state->firing);
    std::lock_guard lock(m_state->mutex);
    m_state->cancelled = true;
    std::swap(released, m_state->handler);
}

bool TimerSource::isCancelled() const
{
    std::lock_guard lock(m_state->mutex);
    return m_state->cancelled;
}

void TimerSource::arm(TimePoint deadline, std::uint64_t generation)
{
    // A deadline already past gives a delay of zero, so the event runs as soon as the queue
    // reaches it.
    Duration delay = std::max(deadline - clock().now(), Duration::zero());
    // The captured shared pointer keeps the source alive until the posted event has run.
    m_state->queue.after(delay, [self = shared_from_this(), deadline, generation] {
        self->fire(deadline, generation);
    });
}

void TimerSource::fire(TimePoint deadline, std::uint64_t generation)
{
    std::lock_guard firing(m_state->firing);
    std::function<void()> handler;
    {
        std::lock_guard lock(m_state->mutex);
        if (!m_state->isLive(generation))
            return;
        // A copy, so the handler survives cancelling or replacing itself.
        handler = m_state->handler;
    }
    if (handler)
        handler();

    TimePoint next;
    {
        std::lock_guard lock(m_state->mutex);
        // Checked again because the handler may have cancelled or rescheduled this timer.
        if (!m_state->isLive(generation))
            return;
        Duration interval = m_state->schedule->interval;
        if (interval <= Duration::zero())
            return;
        // The first event of the grid after now: late events are not caught up one by one.
        auto missed = std::max(clock().now() - deadline, Duration::zero()) / interval;
        next = deadline + (missed + 1) * interval;
    }
    arm(next, generation);
}

}
