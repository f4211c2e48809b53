/*
 * Tests test::ManualDispatch. advance moves the clock from one deadline to the next and runs the
 * due work of both the main and global queues at each. Destroying it drops the work left in either
 * queue and gives both queues back their steady clock and worker threads.
 */
#include "platform/dispatch/GlobalQueue.h"
#include "platform/dispatch/MainQueue.h"
#include "support/ManualDispatch.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <string>
#include <utility>
#include <vector>

using namespace std::chrono_literals;
using dispatch::globalQueue;
using dispatch::mainQueue;
using testing::ElementsAre;
using testing::Pair;

namespace {

TEST(ManualDispatch, AdvanceRunsBothQueuesDeadlineByDeadline)
{
    test::ManualDispatch manual;
    auto start = manual.now();
    std::vector<std::pair<std::string, dispatch::Duration>> log;
    auto record = [&](std::string what) { log.emplace_back(std::move(what), manual.now() - start); };

    // Main work posted by the global task at 1s runs at that same 1s; the five-second task lies
    // past the four seconds advanced.
    mainQueue().after(2s, [&] { record("main 2s"); });
    globalQueue().after(1s, [&] {
        record("global 1s");
        mainQueue().async([&] { record("main from global"); });
    });
    globalQueue().after(3s, [&] { record("global 3s"); });
    mainQueue().after(5s, [&] { record("main 5s"); });

    manual.advance(4s);
    EXPECT_THAT(log,
        ElementsAre(Pair("global 1s", 1s), Pair("main from global", 1s), Pair("main 2s", 2s), Pair("global 3s", 3s)));
    // The clock ends at exactly four seconds, although no work is due then.
    EXPECT_EQ(manual.now(), start + 4s);
}

TEST(ManualDispatch, DropsLeftoversAndGivesTheQueuesBack)
{
    bool leftoverRan = false;
    {
        test::ManualDispatch manual;
        mainQueue().async([&] { leftoverRan = true; });
        globalQueue().async([&] { leftoverRan = true; });
    }
    EXPECT_NE(dynamic_cast<dispatch::SteadyClock*>(&dispatch::clock()), nullptr);

    std::promise<void> ranByItself;
    // Run by a worker with no runPending call, so the workers are back.
    globalQueue().async([&] { ranByItself.set_value(); });
    ranByItself.get_future().get();

    test::ManualDispatch next;
    // Running a fresh ManualDispatch until idle shows the leftovers were dropped, not still
    // queued.
    next.runUntilIdle();
    EXPECT_FALSE(leftoverRan);
}

}
