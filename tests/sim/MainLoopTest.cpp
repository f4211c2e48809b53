/*
 * Checks sim::MainLoop::runUntil on the hand-moved clock. A post from another thread must end the
 * wait, and work already queued runs once before runUntil gives up at a deadline equal to now.
 */
#include "sim/MainLoop.h"

#include "platform/dispatch/MainQueue.h"
#include "support/ManualDispatch.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace {

using namespace std::chrono_literals;

TEST(MainLoop, WakesForWorkPostedFromAnotherThread)
{
    // On the hand-moved clock nothing falls due by itself: only the post can end the wait.
    test::ManualDispatch dispatch;
    sim::MainLoop loop;
    bool ran = false;
    std::thread poster([&] { dispatch::mainQueue().async([&] { ran = true; }); });
    EXPECT_TRUE(loop.runUntil(dispatch.now() + 1h, [&] { return ran; }));
    poster.join();
}

TEST(MainLoop, RunsDueWorkBeforeGivingUpAtThePassedDeadline)
{
    test::ManualDispatch dispatch;
    sim::MainLoop loop;
    int ran = 0;
    dispatch::mainQueue().async([&] { ++ran; });
    // Only one task is queued, so it runs once and the predicate asking for two runs stays false.
    EXPECT_FALSE(loop.runUntil(dispatch.now(), [&] { return ran == 2; }));
    EXPECT_EQ(ran, 1);
    // An empty predicate never reports done.
    EXPECT_FALSE(loop.runUntil(dispatch.now(), {}));
}

}
