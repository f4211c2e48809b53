#pragma once

#include <chrono>
#include <memory>
#include <mutex>

namespace dispatch {

using Duration = std::chrono::nanoseconds;
using TimePoint = std::chrono::time_point<std::chrono::steady_clock, Duration>;

// The monotonic clock that every queue's delayed work and timers follow. Tests install a
// ManualClock and move time forward by hand.
class Clock {
public:
    virtual ~Clock() = default;
    virtual TimePoint now() const = 0;
};

class SteadyClock final : public Clock {
public:
    TimePoint now() const override;
};

class ManualClock final : public Clock {
public:
    explicit ManualClock(TimePoint start = TimePoint {});

    TimePoint now() const override;
    void advance(Duration by);
    void set(TimePoint to);

private:
    mutable std::mutex m_mutex;
    TimePoint m_now;
};

// The process-wide clock; a SteadyClock until one is installed.
Clock& clock();
void setClock(std::shared_ptr<Clock> clock);

}
