/*
 * Tests mainQueue().run(), the blocking loop, under test::ManualDispatch. LoopThread runs the loop
 * on a spare thread and stops and joins it when destroyed. The tests show that posts run on the
 * loop thread, that the loop wakes when the manual clock reaches a deadline, that stop ends run
 * whether it comes before or during it, and that the wake-up handler hears posts from any thread.
 */
#include "platform/dispatch/MainQueue.h"
#include "support/ManualDispatch.h"

#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <thread>

using namespace std::chrono_literals;
using dispatch::mainQueue;

namespace {

// Drives the main queue's blocking loop on its own thread, as the process's main thread would.
class LoopThread {
public:
    LoopThread()
        : m_thread([] { mainQueue().run(); })
    {
    }
    ~LoopThread()
    {
        // stop must come before join; without it run never returns and the join blocks forever.
        mainQueue().stop();
        m_thread.join();
    }

private:
    std::thread m_thread;
};

class MainQueueRun : public testing::Test {
protected:
    test::ManualDispatch m_dispatch;
};

TEST_F(MainQueueRun, RunsWorkPostedFromAnotherThreadUntilStopped)
{
    std::promise<std::thread::id> ranOn;
    std::promise<bool> wasCurrent;
    std::thread::id loopThread;
    {
        LoopThread loop;
        mainQueue().async([&] {
            wasCurrent.set_value(mainQueue().isCurrent());
            ranOn.set_value(std::this_thread::get_id());
        });
        loopThread = ranOn.get_future().get();
    }
    EXPECT_NE(loopThread, std::this_thread::get_id());
    EXPECT_TRUE(wasCurrent.get_future().get());
}

TEST_F(MainQueueRun, WakesWhenTheClockReachesADeadline)
{
    LoopThread loop;
    std::promise<dispatch::TimePoint> ranAt;
    auto start = m_dispatch.now();
    mainQueue().after(10s, [&] { ranAt.set_value(dispatch::clock().now()); });
    auto future = ranAt.get_future();

    // Nothing is posted after this point, so only the clock reaching the deadline can wake the
    // loop.
    m_dispatch.clock().advance(9s);
    m_dispatch.clock().advance(1s);
    EXPECT_EQ(future.get(), start + 10s);
}

TEST_F(MainQueueRun, StopFromAnotherThreadEndsRun)
{
    std::promise<void> running;
    mainQueue().async([&] { running.set_value(); });
    std::thread loop([] { mainQueue().run(); });
    running.get_future().get();
    mainQueue().stop();
    loop.join();
}

TEST_F(MainQueueRun, StopBeforeRunIsNotLost)
{
    // The stop is remembered, so run returns at once instead of hanging the test.
    mainQueue().stop();
    mainQueue().run();
}

TEST_F(MainQueueRun, WakeUpHandlerHearsPostsFromAnyThread)
{
    std::promise<void> woken;
    mainQueue().setWakeUpHandler([&] { woken.set_value(); });
    std::thread([] { mainQueue().async([] {}); }).join();
    woken.get_future().get();
    // Cleared before the promise goes out of scope, so a later post cannot reach it.
    mainQueue().setWakeUpHandler(nullptr);
    // Waking runs nothing: the post is still waiting for the queue.
    EXPECT_EQ(mainQueue().runPending(), 1u);
}

}
