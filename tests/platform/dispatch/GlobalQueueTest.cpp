/*
 * Tests globalQueue in three settings. Under test::ManualDispatch, work waits until runPending is
 * called and then runs on the calling thread. With nothing installed, work runs on the queue's own
 * worker threads against the steady clock. With a hand-moved ManualClock installed through
 * dispatch::setClock, the workers still run the work but follow that clock. The fixture installs
 * its clock before the test body posts anything and, on teardown, discards leftover work before
 * clearing the clock.
 */
#include "platform/dispatch/GlobalQueue.h"
#include "platform/dispatch/MainQueue.h"
#include "platform/dispatch/TimerSource.h"
#include "support/ManualDispatch.h"

#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <latch>
#include <mutex>
#include <set>
#include <thread>

using namespace std::chrono_literals;
using dispatch::globalQueue;

namespace {

TEST(GlobalQueueManual, WorkWaitsForRunPendingOnTheCallingThread)
{
    // While this object lives, work is held for runPending instead of being handed to worker
    // threads.
    test::ManualDispatch manual;
    std::thread::id ranOn;
    bool wasCurrent = false;
    int delayedRan = 0;
    globalQueue().async([&] {
        ranOn = std::this_thread::get_id();
        wasCurrent = globalQueue().isCurrent();
    });
    globalQueue().after(2s, [&] { ++delayedRan; });

    // The async task does not set the deadline; only the delayed task does, two seconds after the
    // manual clock's now.
    EXPECT_EQ(globalQueue().nextDeadline(), manual.now() + 2s);
    // Only the async task is due, so one task runs; the two-second one keeps waiting.
    EXPECT_EQ(globalQueue().runPending(), 1u);
    EXPECT_EQ(ranOn, std::this_thread::get_id());
    EXPECT_TRUE(wasCurrent);
    EXPECT_FALSE(globalQueue().isCurrent());

    // One millisecond short of the deadline runs nothing; the next millisecond reaches it exactly
    // and the task runs.
    manual.clock().advance(1999ms);
    EXPECT_EQ(globalQueue().runPending(), 0u);
    manual.clock().advance(1ms);
    EXPECT_EQ(globalQueue().runPending(), 1u);
    EXPECT_EQ(delayedRan, 1);
}

TEST(GlobalQueueThreads, RunsWorkOnASmallPoolOfItsOwnThreads)
{
    constexpr int taskCount = 200;
    // Each task counts the latch down once, so wait returns only after all 200 have run.
    std::latch done(taskCount);
    std::mutex mutex;
    std::set<std::thread::id> threads;
    bool allCurrent = true;
    for (int i = 0; i < taskCount; ++i) {
        globalQueue().async([&] {
            {
                std::lock_guard lock(mutex);
                threads.insert(std::this_thread::get_id());
                allCurrent = allCurrent && globalQueue().isCurrent();
            }
            done.count_down();
        });
    }
    done.wait();

    std::lock_guard lock(mutex);
    EXPECT_TRUE(allCurrent);
    EXPECT_FALSE(threads.contains(std::this_thread::get_id()));
    EXPECT_GE(threads.size(), 1u);
    // 200 tasks spread over at least one and at most four distinct worker threads.
    EXPECT_LE(threads.size(), 4u);
}

TEST(GlobalQueueThreads, AfterWaitsOnTheSteadyClock)
{
    std::promise<dispatch::TimePoint> ranAt;
    auto posted = dispatch::clock().now();
    globalQueue().after(1ms, [&] { ranAt.set_value(dispatch::clock().now()); });
    // Real thread timing may run the task later, but never before one millisecond on the steady
    // clock.
    EXPECT_GE(ranAt.get_future().get(), posted + 1ms);
}

// The workers follow a hand-moved process clock while still running on their own.
class GlobalQueueOnManualClock : public testing::Test {
protected:
    // Installed in the constructor so every after() in the test body measures from the manual
    // clock.
    GlobalQueueOnManualClock() { dispatch::setClock(m_clock); }
    ~GlobalQueueOnManualClock() override
    {
        // Leftover tasks hold references to the test's locals, so they are dropped before the
        // clock they wait on is cleared.
        globalQueue().discardAllForTesting();
        dispatch::setClock(nullptr);
    }

    std::shared_ptr<dispatch::ManualClock> m_clock { std::make_shared<dispatch::ManualClock>() };
};

TEST_F(GlobalQueueOnManualClock, AfterRunsWhenTheClockIsMoved)
{
    std::promise<dispatch::TimePoint> ranAt;
    auto future = ranAt.get_future();
    auto start = m_clock->now();
    globalQueue().after(5s, [&] { ranAt.set_value(dispatch::clock().now()); });

    // Four seconds leave the task waiting; the last second makes it due, and the worker reads
    // exactly start + 5s from the manual clock.
    m_clock->advance(4s);
    m_clock->advance(1s);
    EXPECT_EQ(future.get(), start + 5s);
}

TEST_F(GlobalQueueOnManualClock, TimerFiresOnAWorker)
{
    std::promise<bool> fired;
    auto timer = dispatch::TimerSource::create(globalQueue());
    // First event one second after the manual clock's now, then every second.
    timer->setTimer(m_clock->now() + 1s, 1s, 0s);
    timer->setEventHandler([&] { fired.set_value(globalQueue().isCurrent()); });
    timer->resume();

    m_clock->advance(1s);
    EXPECT_TRUE(fired.get_future().get());
    // Cancelled so the repeating timer stops before teardown discards work and clears the clock.
    timer->cancel();
    EXPECT_TRUE(timer->isCancelled());
}

}
