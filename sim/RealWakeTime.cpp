/*
 * Picks the earlier of the main queue's next deadline and an optional limit, either of which may
 * be absent, and converts that process-clock time to a steady-clock instant to wait on.
 */
#include "sim/RealWakeTime.h"

#include "platform/dispatch/MainQueue.h"

#include <algorithm>

namespace sim {

std::optional<std::chrono::steady_clock::time_point> realWakeTime(std::optional<dispatch::TimePoint> limit)
{
    auto deadline = dispatch::mainQueue().nextDeadline();
    if (limit)
        deadline = deadline ? std::min(*deadline, *limit) : *limit;
    if (!deadline)
        return std::nullopt;
    return dispatch::clock().realDeadline(*deadline);
}

}
