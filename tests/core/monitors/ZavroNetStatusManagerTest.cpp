/*
 * Checks that the status manager's reachable flag follows each report from the shared reachability
 * monitor once detection has begun, with one log line per report, and that the flag stops
 * following once another handler is set on the monitor. The scripted source hands the monitor's
 * report callback to the local `report`, so the test drives statuses by calling it. It then drains
 * the manual dispatch queue before each check.
 */
#include "core/monitors/ZavroNetStatusManager.h"
#include "platform/net/ReachabilityMonitor.h"
#include "support/LogCapture.h"
#include "support/ManualDispatch.h"
#include "support/ScriptedReachability.h"

#include <gtest/gtest.h>

namespace {

using net::ReachabilityStatus;

using test_support::ScriptedReachability;

TEST(ZavroNetStatusManagerTest, FlagFollowsTheSharedMonitorUntilAnotherHandlerTakesOver)
{
    test::ManualDispatch dispatch;
    test_support::LogCapture log;
    std::function<void(ReachabilityStatus)> report;
    auto& monitor = net::ReachabilityMonitor::shared();
    monitor.setSource(std::make_unique<ScriptedReachability>(&report));
    auto& status = ZavroNetStatusManager::shareInstance();
    EXPECT_EQ(&ZavroNetStatusManager::shareInstance(), &status);
    EXPECT_FALSE(status.netStatusZavro());

    status.beginZavroDetectionAction();
    // Detection has to have started the monitor for the scripted source to fill `report`; calling
    // an empty std::function would throw std::bad_function_call.
    ASSERT_TRUE(report);
    struct Case {
        ReachabilityStatus reported;
        const char* line;
        bool reachable;
    };
    for (const auto& [reported, line, reachable] : std::vector<Case> {
             { ReachabilityStatus::ViaWiFi, "WIFI", true },
             { ReachabilityStatus::NotReachable, "没有网络", false },
             { ReachabilityStatus::ViaWWAN, "3G", true },
         }) {
        report(reported);
        dispatch.runUntilIdle();
        EXPECT_EQ(status.netStatusZavro(), reachable) << line;
        ASSERT_FALSE(log.lines().empty());
        EXPECT_EQ(log.lines().back(), line);
    }

    // Another user of the shared monitor installs its handler: the flag keeps its last value.
    monitor.setStatusHandler([](ReachabilityStatus) {});
    report(ReachabilityStatus::NotReachable);
    dispatch.runUntilIdle();
    // Still true from the last loop case (ViaWWAN), because this NotReachable report now goes to
    // the empty handler.
    EXPECT_TRUE(status.netStatusZavro());
    // The monitor is process-wide, so it is stopped rather than left running on a source that
    // points at this test's local `report`.
    monitor.stop();
}

}
