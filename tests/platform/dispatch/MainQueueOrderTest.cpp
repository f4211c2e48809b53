/*
 * Checks the order in which the main queue runs work, under test::ManualDispatch. Each
 * parameterised case posts work that appends letters to a log. The fixture then advances its
 * dispatch by ten seconds and compares the log with the expected letters. The other tests call
 * runPending directly. They show that it runs only work that is due and never waits, that it keeps
 * each posting thread's order, and that isCurrent is true only on the thread running the main
 * queue's work.
 */
#include "platform/dispatch/GlobalQueue.h"
#include "platform/dispatch/MainQueue.h"
#include "support/ManualDispatch.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

using namespace std::chrono_literals;
using dispatch::mainQueue;
using testing::ElementsAre;

namespace {

// One ordering case: a name used for the test, the posting steps, and the letters the log must end
// with.
struct OrderCase {
    const char* name;
    // Posts work that appends letters to the log; may move the clock by hand.
    std::function<void(test::ManualDispatch&, std::string&)> post;
    std::string expected;
};

// Without this PrintTo, gtest prints an unprintable parameter as raw bytes; here it prints the
// case name.
void PrintTo(const OrderCase& param, std::ostream* out)
{
    *out << param.name;
}


class MainQueueOrder : public testing::TestWithParam<OrderCase> {
protected:
    test::ManualDispatch m_dispatch;
};

TEST_P(MainQueueOrder, RunsWorkInOrder)
{
    std::string log;
    GetParam().post(m_dispatch, log);
    // Ten seconds is past every delay used by the cases, the longest being three seconds, so all
    // their work runs.
    m_dispatch.advance(10s);
    EXPECT_EQ(log, GetParam().expected);
}

auto append(std::string& log, char letter)
{
    // The lambda keeps a reference to the log, which lives in the test body until after the queue
    // has run.
    return [&log, letter] { log += letter; };
}

INSTANTIATE_TEST_SUITE_P(Cases, MainQueueOrder,
    testing::Values(
        OrderCase { "PostedInPostingOrder",
            [](test::ManualDispatch&, std::string& log) {
                for (char letter : std::string("abcde"))
                    mainQueue().async(append(log, letter));
            },
            "abcde" },
        OrderCase { "DelayedByDeadline",
            [](test::ManualDispatch&, std::string& log) {
                // Posted as c, a, b with deadlines 3s, 1s, 2s; they run by deadline, giving "abc".
                mainQueue().after(3s, append(log, 'c'));
                mainQueue().after(1s, append(log, 'a'));
                mainQueue().after(2s, append(log, 'b'));
            },
            "abc" },
        OrderCase { "EqualDeadlinesInPostingOrder",
            [](test::ManualDispatch&, std::string& log) {
                // Ties keep posting order: a then b at 1s, c then d at 2s.
                mainQueue().after(1s, append(log, 'a'));
                mainQueue().after(2s, append(log, 'c'));
                mainQueue().after(1s, append(log, 'b'));
                mainQueue().after(2s, append(log, 'd'));
            },
            "abcd" },
        OrderCase { "ZeroDelayAfterEarlierPosts",
            [](test::ManualDispatch&, std::string& log) {
                mainQueue().async(append(log, 'a'));
                // A zero delay does not jump the queue: b runs between a and c.
                mainQueue().after(0s, append(log, 'b'));
                mainQueue().async(append(log, 'c'));
            },
            "abc" },
        OrderCase { "OverdueDelayedBeforeLaterPost",
            [](test::ManualDispatch& dispatch, std::string& log) {
                mainQueue().after(1s, append(log, 'a'));
                // The clock passes a's one-second deadline before b is posted, so a, already
                // overdue, runs first.
                dispatch.clock().advance(2s);
                mainQueue().async(append(log, 'b'));
            },
            "ab" },
        OrderCase { "WorkPostedByWorkAfterWhatWasWaiting",
            [](test::ManualDispatch&, std::string& log) {
                // c is posted by a while b is already waiting, so it runs after b.
                mainQueue().async([&log] {
                    log += 'a';
                    mainQueue().async(append(log, 'c'));
                });
                mainQueue().async(append(log, 'b'));
            },
            "abc" }),
    [](const testing::TestParamInfo<OrderCase>& info) { return std::string(info.param.name); });

class MainQueueTest : public testing::Test {
protected:
    test::ManualDispatch m_dispatch;
};

TEST_F(MainQueueTest, RunPendingRunsOnlyWhatIsDueAndNeverWaits)
{
    int ran = 0;
    mainQueue().after(5s, [&] { ++ran; });
    mainQueue().async([&] {
        ++ran;
        mainQueue().async([&] { ++ran; });
    });

    // The inner task, posted while runPending runs, is run and counted as well, giving 2; the
    // five-second task is not due.
    EXPECT_EQ(mainQueue().runPending(), 2u);
    EXPECT_EQ(ran, 2);
    EXPECT_EQ(mainQueue().nextDeadline(), m_dispatch.now() + 5s);

    // 4999ms leaves the delayed task waiting; one more millisecond reaches its deadline exactly.
    m_dispatch.clock().advance(4999ms);
    EXPECT_EQ(mainQueue().runPending(), 0u);
    m_dispatch.clock().advance(1ms);
    EXPECT_EQ(mainQueue().runPending(), 1u);
    EXPECT_EQ(ran, 3);
    // With nothing left waiting, there is no deadline.
    EXPECT_EQ(mainQueue().nextDeadline(), std::nullopt);
}

TEST_F(MainQueueTest, WorkFromOtherThreadsArrivesInEachThreadsOrder)
{
    constexpr int threadCount = 4;
    constexpr int postsPerThread = 500;
    std::vector<std::vector<int>> seen(threadCount);
    std::vector<std::thread> posters;
    for (int thread = 0; thread < threadCount; ++thread) {
        // Each of the four threads posts 0 to 499 in order, interleaving freely with the others.
        posters.emplace_back([&seen, thread] {
            for (int i = 0; i < postsPerThread; ++i)
                mainQueue().async([&seen, thread, i] { seen[thread].push_back(i); });
        });
    }
    for (auto& poster : posters)
        poster.join();

    // All 4 × 500 = 2000 posts arrive and run in one call.
    EXPECT_EQ(mainQueue().runPending(), std::size_t(threadCount * postsPerThread));
    for (const auto& values : seen) {
        ASSERT_EQ(values.size(), std::size_t(postsPerThread));
        // Sorted values per thread show each thread's order is kept; no order between threads is
        // checked.
        EXPECT_TRUE(std::is_sorted(values.begin(), values.end()));
    }
}

TEST_F(MainQueueTest, IsCurrentOnlyWhileRunningItsWork)
{
    std::vector<bool> inside;
    mainQueue().async([&] {
        inside.push_back(mainQueue().isCurrent());
        inside.push_back(dispatch::globalQueue().isCurrent());
        // Another thread, started inside the main queue's task, sees false, so isCurrent depends
        // on the thread; the join keeps its push_back from overlapping the others.
        std::thread([&] { inside.push_back(mainQueue().isCurrent()); }).join();
    });

    EXPECT_FALSE(mainQueue().isCurrent());
    mainQueue().runPending();
    EXPECT_THAT(inside, ElementsAre(true, false, false));
    EXPECT_FALSE(mainQueue().isCurrent());
}

}
