/*
 * Tests the default NotificationCenter, which the whole process shares, so the fixture removes
 * every observer before and after each test. Observers match by name and, when registered with a
 * sender, by that sender's address too. A plain observer runs inside post on the posting thread.
 * An observer given a queue has its call posted there and runs only when the ManualDispatch drains
 * it. The cases cover delivery order, removal including deliveries already queued, changes to the
 * observer list made during a delivery, and posts from several threads at once.
 */
#include "platform/dispatch/MainQueue.h"
#include "platform/foundation/NotificationCenter.h"
#include "support/ManualDispatch.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

using foundation::Notification;
using foundation::NotificationCenter;
using foundation::ObserverToken;
using testing::ElementsAre;

namespace {

class NotificationCenterTest : public testing::Test {
protected:
    // The default center outlives each test, so leftover observers are dropped at both ends.
    NotificationCenterTest() { m_center.removeAllObserversForTesting(); }
    ~NotificationCenterTest() override { m_center.removeAllObserversForTesting(); }

    // An observer that logs its tag for every notification it gets.
    ObserverToken logAs(std::string tag, std::string name = "Changed")
    {
        // The tag is captured by value and m_log through this, so posts must happen while the
        // fixture lives.
        return m_center.addObserver(std::move(name), nullptr, [this, tag](const Notification&) { m_log.push_back(tag); });
    }

    // Queued deliveries run only when a test calls runUntilIdle on it.
    test::ManualDispatch m_dispatch;
    NotificationCenter& m_center { NotificationCenter::defaultCenter() };
    std::vector<std::string> m_log;
};

// Only their distinct addresses matter; they serve as two different senders.
const char senderA = 'a';
const char senderB = 'b';

struct MatchCase {
    const char* name;
    const void* observedSender;
    std::string postedName;
    const void* postedSender;
    bool delivered;
};

// Prints just the case name for gtest instead of the struct's raw bytes.
void PrintTo(const MatchCase& param, std::ostream* out)
{
    *out << param.name;
}


class NotificationMatch : public NotificationCenterTest, public testing::WithParamInterface<MatchCase> {
};

TEST_P(NotificationMatch, DeliversByNameAndSender)
{
    const auto& param = GetParam();
    int calls = 0;
    m_center.addObserver("Changed", param.observedSender, [&](const Notification&) { ++calls; });
    m_center.post(param.postedName, param.postedSender);
    EXPECT_EQ(calls, param.delivered ? 1 : 0);
}

// A null observed sender matches any sender and no sender; a set sender matches only the same
// address, never a null one.
INSTANTIATE_TEST_SUITE_P(Cases, NotificationMatch,
    testing::Values(
        MatchCase { "AnySenderGetsASender", nullptr, "Changed", &senderA, true },
        MatchCase { "AnySenderGetsNoSender", nullptr, "Changed", nullptr, true },
        MatchCase { "SameSender", &senderA, "Changed", &senderA, true },
        MatchCase { "OtherSender", &senderA, "Changed", &senderB, false },
        MatchCase { "NoSenderForASenderObserver", &senderA, "Changed", nullptr, false },
        MatchCase { "OtherName", nullptr, "Other", &senderA, false }),
    [](const testing::TestParamInfo<MatchCase>& info) { return std::string(info.param.name); });

TEST_F(NotificationCenterTest, PlainObserverRunsDuringPostOnThePostingThread)
{
    std::thread::id handledOn;
    Notification received;
    m_center.addObserver("Changed", nullptr, [&](const Notification& notification) {
        handledOn = std::this_thread::get_id();
        received = notification;
    });
    std::thread::id postedOn;
    // Posting from another thread and joining shows the plain observer ran synchronously on that
    // thread.
    std::thread([&] {
        postedOn = std::this_thread::get_id();
        m_center.post("Changed", &senderA, std::string("payload"));
    }).join();

    EXPECT_EQ(handledOn, postedOn);
    EXPECT_EQ(received.name, "Changed");
    EXPECT_EQ(received.sender, &senderA);
    // The payload travels as std::any and comes back out as the std::string that was posted.
    EXPECT_EQ(std::any_cast<std::string>(received.object), "payload");
}

TEST_F(NotificationCenterTest, ObserversRunInTheOrderTheyWereAdded)
{
    logAs("first");
    logAs("second");
    // Registered between the others under another name; it must neither run nor change their
    // order.
    logAs("other", "Other");
    logAs("third");
    m_center.post("Changed");
    EXPECT_THAT(m_log, ElementsAre("first", "second", "third"));
}

TEST_F(NotificationCenterTest, QueueObserverRunsOnItsQueue)
{
    std::vector<int> values;
    bool onMain = false;
    m_center.addObserver("Changed", nullptr, dispatch::mainQueue(), [&](const Notification& notification) {
        values.push_back(std::any_cast<int>(notification.object));
        onMain = dispatch::mainQueue().isCurrent();
    });
    m_center.post("Changed", nullptr, 1);
    m_center.post("Changed", nullptr, 2);
    // Queued deliveries are still waiting although both posts have returned.
    EXPECT_TRUE(values.empty());

    m_dispatch.runUntilIdle();
    EXPECT_THAT(values, ElementsAre(1, 2));
    EXPECT_TRUE(onMain);
}

TEST_F(NotificationCenterTest, RemovedObserversHearNothingMore)
{
    auto plain = logAs("plain");
    auto queued = m_center.addObserver("Changed", nullptr, dispatch::mainQueue(),
        [this](const Notification&) { m_log.push_back("queued"); });
    m_center.post("Changed");
    m_center.removeObserver(plain);
    m_center.removeObserver(queued);
    // Removing the same token a second time must do no harm.
    m_center.removeObserver(queued);
    m_center.post("Changed");
    m_dispatch.runUntilIdle();

    // The queued delivery of the first post was still waiting when its observer went away.
    EXPECT_THAT(m_log, ElementsAre("plain"));
}

TEST_F(NotificationCenterTest, ObserverMayRemoveItselfDuringDelivery)
{
    ObserverToken self = 0;
    // self is assigned once addObserver returns and read only when the observer runs, so the
    // by-reference capture sees the real token.
    self = m_center.addObserver("Changed", nullptr, [&](const Notification&) {
        m_log.push_back("self");
        m_center.removeObserver(self);
    });
    logAs("after");
    m_center.post("Changed");
    m_center.post("Changed");
    // Both posts reach "after", but "self" runs only in the first, because it removed itself
    // there.
    EXPECT_THAT(m_log, ElementsAre("self", "after", "after"));
}

TEST_F(NotificationCenterTest, ObserverAddedDuringDeliveryHearsTheNextPost)
{
    m_center.addObserver("Changed", nullptr, [&](const Notification&) {
        m_log.push_back("adder");
        // Adds only on the first call; the new observer misses the post in progress and runs after
        // the adder in the next one.
        if (m_log.size() == 1)
            logAs("added");
    });
    m_center.post("Changed");
    EXPECT_THAT(m_log, ElementsAre("adder"));
    m_center.post("Changed");
    EXPECT_THAT(m_log, ElementsAre("adder", "adder", "added"));
}

TEST_F(NotificationCenterTest, ObserverRemovedByAnEarlierOneIsSkipped)
{
    ObserverToken later = 0;
    m_center.addObserver("Changed", nullptr, [&](const Notification&) {
        m_log.push_back("remover");
        // The later observer is removed before its turn in the same post, so it must not run.
        m_center.removeObserver(later);
    });
    later = logAs("later");
    m_center.post("Changed");
    EXPECT_THAT(m_log, ElementsAre("remover"));
}

TEST_F(NotificationCenterTest, PostsFromManyThreadsAllArrive)
{
    constexpr int threadCount = 4;
    constexpr int postsPerThread = 500;
    std::atomic<int> plain = 0;
    // Only queued deliveries touch this count, and they run on the test thread during runUntilIdle
    // after the joins.
    int queued = 0;
    m_center.addObserver("Changed", nullptr, [&](const Notification&) { ++plain; });
    m_center.addObserver("Changed", nullptr, dispatch::mainQueue(), [&](const Notification&) { ++queued; });

    std::vector<std::thread> posters;
    for (int thread = 0; thread < threadCount; ++thread) {
        posters.emplace_back([&] {
            for (int i = 0; i < postsPerThread; ++i) {
                // Adding and removing an unrelated observer changes the observer list while other
                // threads are posting.
                auto token = m_center.addObserver("Unrelated", nullptr, [](const Notification&) {});
                m_center.post("Changed");
                m_center.removeObserver(token);
            }
        });
    }
    for (auto& poster : posters)
        poster.join();
    m_dispatch.runUntilIdle();

    // 4 threads times 500 posts, so each observer must see all 2000.
    EXPECT_EQ(plain, threadCount * postsPerThread);
    EXPECT_EQ(queued, threadCount * postsPerThread);
}

}
