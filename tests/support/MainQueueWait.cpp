#include "support/MainQueueWait.h"

#include "platform/dispatch/MainQueue.h"

#include <thread>

namespace test_support {

bool runMainQueueUntil(const std::function<bool()>& done, std::chrono::seconds deadline)
{
    auto giveUp = std::chrono::steady_clock::now() + deadline;
    for (;;) {
        dispatch::mainQueue().runPending();
        if (done())
            return true;
        if (std::chrono::steady_clock::now() > giveUp)
            return false;
        // Another thread is doing I/O; let it run instead of spinning.
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

}
