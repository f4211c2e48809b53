#pragma once

#include "platform/dispatch/Clock.h"

#include <chrono>
#include <optional>

namespace sim {

// When a loop that waits for main-queue work should wake up at the latest: at the queue's
// next deadline or at `limit`, whichever comes first, in real time. None: wait for a post.
std::optional<std::chrono::steady_clock::time_point> realWakeTime(std::optional<dispatch::TimePoint> limit);

}
