#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>

namespace dispatch {

using Duration = std::chrono::nanoseconds;
using TimePoint = std::chrono::time_point<std::chrono::steady_clock, Duration>;

// The monotonic clock that every queue's delayed work and timers follow. Tests install a
// ManualClock and move time forward by hand.
class Clock {
public:
    virtual ~Clock() = default;
    virtual TimePoint now() const = 0;
    // The real time at which a sleeping thread should wake for `deadline`; none when only a
    // hand moves the clock, in which case the clock change handlers wake the sleeper.
    virtual std::optional<std::chrono::steady_clock::time_point> realDeadline(TimePoint deadline) const = 0;
};

class SteadyClock final : public Clock {
public:
    TimePoint now() const override;
    std::optional<std::chrono::steady_clock::time_point> realDeadline(TimePoint deadline) const override;
};

class ManualClock final : public Clock {
public:
    explicit ManualClock(TimePoint start = TimePoint {});

    TimePoint now() const override;
    std::optional<std::chrono::steady_clock::time_point> realDeadline(TimePoint deadline) const override;
    void advance(Duration by);
    void set(TimePoint to);

private:
    mutable std::mutex m_mutex;
    TimePoint m_now;
};

// The process-wide clock; a SteadyClock until one is installed. A clock once installed stays
// alive for the rest of the process, because other threads may still be reading it.
Clock& clock();
// Installs `clock` (a new SteadyClock when null) and runs the clock change handlers.
void setClock(std::shared_ptr<Clock> clock);
// Runs `handler` after the process clock is replaced or moved by hand, so threads sleeping
// towards a deadline look again. Handlers stay for the life of the process.
void addClockChangeHandler(std::function<void()> handler);

}
