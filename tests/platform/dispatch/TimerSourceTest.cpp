/*
 * Tests TimerSource on queues driven by test::ManualDispatch. The fixture's makeTimer builds a
 * timer whose start is an offset from the test's start and whose handler logs each event's time
 * relative to that start. Parameterised cases check how many events fire over a span, and at which
 * times. Other tests cover staying quiet until resume, replacing a schedule, a late queue, cancel
 * from outside and inside the handler, the timer keeping itself alive while scheduled, and
 * targeting the global queue.
 */
#include "platform/dispatch/GlobalQueue.h"
#include "platform/dispatch/MainQueue.h"
#include "platform/dispatch/TimerSource.h"
#include "support/ManualDispatch.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <vector>

using namespace std::chrono_literals;
using dispatch::Duration;
using dispatch::TimerSource;
using testing::ElementsAre;

namespace {

class TimerSourceTest : public testing::Test {
protected:
    // A timer on the main queue that logs the time of each event, measured from the test's start.
    std::shared_ptr<TimerSource> makeTimer(Duration start, Duration interval, dispatch::Queue& queue = dispatch::mainQueue())
    {
        // The start is absolute: m_start plus the offset, so an offset of 2s means two seconds
        // after the fixture was built.
        auto timer = TimerSource::create(queue);
        timer->setTimer(m_start + start, interval, 0s);
        // The handler captures this, so it relies on the fixture outliving the timer's events.
        timer->setEventHandler([this] { m_fired.push_back(m_dispatch.now() - m_start); });
        return timer;
    }

    test::ManualDispatch m_dispatch;
    // Initialised after m_dispatch because members are built in declaration order, so it reads the
    // manual clock.
    dispatch::TimePoint m_start { m_dispatch.now() };
    std::vector<Duration> m_fired;
};

struct ScheduleCase {
    Duration start;
    Duration interval;
    Duration advance;
    std::size_t expectedEvents;
};

// "From2000msEvery1000msFor1999ms"
std::string scheduleName(const ScheduleCase& schedule)
{
    // Durations print in whole milliseconds, e.g. 250ms gives "250ms".
    auto text = [](Duration duration) {
        return std::to_string(std::chrono::duration_cast<std::chrono::milliseconds>(duration).count()) + "ms";
    };
    return "From" + text(schedule.start) + "Every" + text(schedule.interval) + "For" + text(schedule.advance);
}

void PrintTo(const ScheduleCase& param, std::ostream* out)
{
    *out << scheduleName(param);
}

class TimerSchedule : public TimerSourceTest, public testing::WithParamInterface<ScheduleCase> {
};

TEST_P(TimerSchedule, FiresOncePerIntervalFromTheStart)
{
    const auto& param = GetParam();
    auto timer = makeTimer(param.start, param.interval);
    timer->resume();
    m_dispatch.advance(param.advance);

    ASSERT_EQ(m_fired.size(), param.expectedEvents);
    for (std::size_t i = 0; i < m_fired.size(); ++i)
        EXPECT_EQ(m_fired[i], param.start + Duration(param.interval * i));
    timer->cancel();
}

// 1999ms stops just before the first event, giving 0; exactly 2s reaches it, giving 1; 250ms steps
// from 0s over 1s give 0, 250, 500, 750 and 1000ms, five events; a zero interval fires once.
INSTANTIATE_TEST_SUITE_P(Cases, TimerSchedule,
    testing::Values(
        ScheduleCase { 2s, 1s, 1999ms, 0 },
        ScheduleCase { 2s, 1s, 2s, 1 },
        ScheduleCase { 2s, 1s, 5s, 4 },
        ScheduleCase { 0s, 250ms, 1s, 5 },
        ScheduleCase { 1s, 1s, 3661s, 3661 },
        ScheduleCase { 1s, 0s, 5s, 1 }),
    [](const auto& info) { return scheduleName(info.param); });

TEST_F(TimerSourceTest, StaysQuietUntilResumed)
{
    auto timer = makeTimer(1s, 1s);
    m_dispatch.advance(5s);
    // Five seconds pass without resume, so the handler never runs.
    EXPECT_TRUE(m_fired.empty());
    timer->cancel();
}

TEST_F(TimerSourceTest, SetTimerReplacesTheRunningSchedule)
{
    auto timer = makeTimer(1s, 1s);
    timer->resume();
    m_dispatch.advance(2500ms);
    // At 2.5s the new schedule starts at 12.5s every 5s; advancing to 20s adds 12.5s and 17.5s
    // after the earlier 1s and 2s.
    timer->setTimer(m_dispatch.now() + 10s, 5s, 0s);
    m_dispatch.advance(17500ms);

    EXPECT_THAT(m_fired, ElementsAre(1s, 2s, 12500ms, 17500ms));
    timer->cancel();
}

TEST_F(TimerSourceTest, LateQueueRunsMissedEventsOnce)
{
    auto timer = makeTimer(1s, 1s);
    timer->resume();
    // The clock jumps ten seconds without running the queue; the ten missed events then fire once,
    // at 10s, and later events keep the original one-second phase, at 11s and 12s.
    m_dispatch.clock().advance(10s);
    m_dispatch.runUntilIdle();
    m_dispatch.advance(2s);

    EXPECT_THAT(m_fired, ElementsAre(10s, 11s, 12s));
    timer->cancel();
}

TEST_F(TimerSourceTest, CancelStopsEventsAndReleasesTheHandler)
{
    auto captured = std::make_shared<int>(0);
    auto timer = TimerSource::create(dispatch::mainQueue());
    timer->setTimer(m_start + 1s, 1s, 0s);
    timer->setEventHandler([captured] { ++*captured; });
    timer->resume();
    m_dispatch.advance(2s);

    timer->cancel();
    m_dispatch.advance(5s);
    EXPECT_TRUE(timer->isCancelled());
    EXPECT_EQ(*captured, 2);
    // A count of one shows the timer has released its copy of the handler after cancel, although
    // the timer itself is still held.
    EXPECT_EQ(captured.use_count(), 1);
}

TEST_F(TimerSourceTest, CancelInsideItsHandlerEndsIt)
{
    auto timer = makeTimer(1s, 1s);
    // A raw pointer keeps the handler from owning the timer it belongs to, which a shared_ptr
    // would turn into a cycle.
    timer->setEventHandler([this, timer = timer.get()] {
        m_fired.push_back(m_dispatch.now() - m_start);
        // The third event cancels, so advancing to ten seconds adds nothing more.
        if (m_fired.size() == 3)
            timer->cancel();
    });
    timer->resume();
    m_dispatch.advance(10s);
    EXPECT_THAT(m_fired, ElementsAre(1s, 2s, 3s));
}

TEST_F(TimerSourceTest, KeepsItselfAliveWhileScheduled)
{
    std::weak_ptr<TimerSource> weak;
    {
        auto timer = makeTimer(1s, 1s);
        weak = timer;
        // The handler holds only a weak_ptr; lock() succeeds because the scheduled timer keeps
        // itself alive.
        timer->setEventHandler([this, weak] {
            m_fired.push_back(m_dispatch.now() - m_start);
            if (m_fired.size() == 2)
                weak.lock()->cancel();
        });
        timer->resume();
    }
    m_dispatch.advance(1s);
    // The test holds no strong reference, yet the timer is still alive.
    EXPECT_FALSE(weak.expired());
    m_dispatch.advance(5s);
    EXPECT_THAT(m_fired, ElementsAre(1s, 2s));
    // Once cancelled from its handler, the timer lets itself go.
    EXPECT_TRUE(weak.expired());
}

TEST_F(TimerSourceTest, RunsOnTheGlobalQueue)
{
    bool onGlobal = false;
    auto timer = makeTimer(1s, 1s, dispatch::globalQueue());
    // This handler replaces the logging one makeTimer set.
    timer->setEventHandler([&] { onGlobal = dispatch::globalQueue().isCurrent(); });
    timer->resume();
    // advance runs the global queue's due work as well, so the handler has run before the check.
    m_dispatch.advance(1s);
    EXPECT_TRUE(onGlobal);
    timer->cancel();
}

}
