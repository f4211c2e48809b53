#pragma once

#include <chrono>
#include <functional>

namespace test_support {

// Runs the main queue until `done` holds, for work that waits on real I/O (a socket, another
// thread); false when the generous deadline passes first.
bool runMainQueueUntil(const std::function<bool()>& done, std::chrono::seconds deadline = std::chrono::seconds(20));

}
