/*
 * Tests the shared ReachabilityMonitor with a ScriptedSource in place of a real backend. Each test
 * installs a fresh source and a handler that records into m_seen. It then makes the source report
 * from a separate thread through the callback the monitor passed to start, and drains the main
 * queue by hand before checking what arrived. The cases fix these rules: reports reach the handler
 * only from the main queue, Unknown is dropped, and stop discards reports still queued. They also
 * check that a second start restarts the source and that callbacks from an earlier start are
 * ignored.
 */
#include "platform/net/ReachabilityMonitor.h"

#include "platform/dispatch/MainQueue.h"

#include <gtest/gtest.h>

#include <mutex>
#include <thread>

namespace {

using net::ReachabilityStatus;

// A source the test drives: it reports only when told, from whichever thread the test picks.
class ScriptedSource final : public net::ReachabilitySource {
public:
    // Shared by the test and the source, so the counts and the latest callback stay readable after
    // the monitor owns the source; the mutex guards them against other threads.
    struct Log {
        std::mutex mutex;
        int starts { 0 };
        int stops { 0 };
        std::function<void(ReachabilityStatus)> onChange;
    };

    explicit ScriptedSource(std::shared_ptr<Log> log)
        : m_log(std::move(log))
    {
    }
    // Only the newest callback is kept, so after a restart report() reaches only the latest run.
    void start(std::function<void(ReachabilityStatus)> onChange) override
    {
        std::lock_guard lock(m_log->mutex);
        ++m_log->starts;
        m_log->onChange = std::move(onChange);
    }
    void stop() override
    {
        std::lock_guard lock(m_log->mutex);
        ++m_log->stops;
    }

private:
    std::shared_ptr<Log> m_log;
};

class ReachabilityMonitorTest : public testing::Test {
protected:
    void SetUp() override
    {
        // Drops main-queue tasks left by earlier tests so they cannot reach this test's handler.
        dispatch::mainQueue().discardAllForTesting();
        // The monitor is one shared instance, so every test swaps in its own source and handler.
        monitor().setSource(std::make_unique<ScriptedSource>(m_log));
        monitor().setStatusHandler([this](ReachabilityStatus status) { m_seen.push_back(status); });
    }
    void TearDown() override
    {
        // Stopping and clearing the handler before draining keeps pending reports from calling
        // into this fixture after it is gone.
        monitor().stop();
        monitor().setStatusHandler(nullptr);
        dispatch::mainQueue().runPending();
    }

    static net::ReachabilityMonitor& monitor() { return net::ReachabilityMonitor::shared(); }

    // Reports from a thread of its own, as the real backend does.
    void report(ReachabilityStatus status)
    {
        // The callback is copied under the lock and called outside it, so the source's locked
        // methods are never held during a report.
        std::function<void(ReachabilityStatus)> onChange;
        {
            std::lock_guard lock(m_log->mutex);
            onChange = m_log->onChange;
        }
        // The join makes each report finish posting before the next line, which fixes the order of
        // reports and makes the by-reference capture last long enough.
        std::thread([&] { onChange(status); }).join();
    }

    std::shared_ptr<ScriptedSource::Log> m_log { std::make_shared<ScriptedSource::Log>() };
    std::vector<ReachabilityStatus> m_seen;
};

TEST_F(ReachabilityMonitorTest, ReportsEveryStatusOnTheMainQueueButNeverUnknown)
{
    monitor().start();
    report(ReachabilityStatus::ViaWiFi);
    // The monitor only posts to the main queue; nothing reaches the handler until runPending.
    EXPECT_TRUE(m_seen.empty()) << "reports wait for the main queue";
    dispatch::mainQueue().runPending();
    EXPECT_EQ(m_seen, std::vector { ReachabilityStatus::ViaWiFi });
    EXPECT_EQ(monitor().status(), ReachabilityStatus::ViaWiFi);

    // Unknown is dropped, while a repeat of ViaWiFi is still delivered, so the handler can see the
    // same status twice.
    report(ReachabilityStatus::Unknown);
    report(ReachabilityStatus::ViaWiFi);
    report(ReachabilityStatus::ViaWWAN);
    report(ReachabilityStatus::NotReachable);
    dispatch::mainQueue().runPending();
    EXPECT_EQ(m_seen, (std::vector { ReachabilityStatus::ViaWiFi, ReachabilityStatus::ViaWiFi, ReachabilityStatus::ViaWWAN, ReachabilityStatus::NotReachable }));
    EXPECT_EQ(monitor().status(), ReachabilityStatus::NotReachable);
}

TEST_F(ReachabilityMonitorTest, StopDropsReportsStillOnTheirWayAndKeepsTheHandler)
{
    monitor().start();
    report(ReachabilityStatus::ViaWiFi);
    // The ViaWiFi report is already queued when stop runs, and it must be dropped like the report
    // made after stop.
    monitor().stop();
    report(ReachabilityStatus::ViaWWAN);
    dispatch::mainQueue().runPending();
    EXPECT_TRUE(m_seen.empty());
    EXPECT_EQ(m_log->stops, 1);

    // The handler set in SetUp survives stop and hears reports after a new start.
    monitor().start();
    report(ReachabilityStatus::ViaWWAN);
    dispatch::mainQueue().runPending();
    EXPECT_EQ(m_seen, std::vector { ReachabilityStatus::ViaWWAN });
}

TEST_F(ReachabilityMonitorTest, StartWhileStartedRestartsTheSource)
{
    monitor().start();
    // The first run's callback is kept so it can be called after the restart.
    auto firstRun = m_log->onChange;
    monitor().start();
    EXPECT_EQ(m_log->starts, 2);
    // Restarting stops the running source once before starting it again.
    EXPECT_EQ(m_log->stops, 1);

    // A report through the old run's callback must not reach the handler.
    firstRun(ReachabilityStatus::ViaWWAN);
    report(ReachabilityStatus::ViaWiFi);
    dispatch::mainQueue().runPending();
    EXPECT_EQ(m_seen, std::vector { ReachabilityStatus::ViaWiFi });
}

TEST_F(ReachabilityMonitorTest, ANewHandlerReplacesTheOldOne)
{
    std::vector<ReachabilityStatus> second;
    monitor().start();
    report(ReachabilityStatus::ViaWiFi);
    // The report was queued under the old handler but reaches the new one, so the handler is
    // looked up when the queued task runs.
    monitor().setStatusHandler([&](ReachabilityStatus status) { second.push_back(status); });
    dispatch::mainQueue().runPending();
    EXPECT_TRUE(m_seen.empty());
    EXPECT_EQ(second, std::vector { ReachabilityStatus::ViaWiFi });
}

TEST_F(ReachabilityMonitorTest, AHandlerMayStopTheMonitorAtItsFirstReport)
{
    monitor().setStatusHandler([this](ReachabilityStatus status) {
        m_seen.push_back(status);
        // Stopping inside the handler drops the second report, which was already queued.
        monitor().stop();
    });
    monitor().start();
    report(ReachabilityStatus::ViaWWAN);
    report(ReachabilityStatus::ViaWiFi);
    dispatch::mainQueue().runPending();
    EXPECT_EQ(m_seen, std::vector { ReachabilityStatus::ViaWWAN });
}

}
