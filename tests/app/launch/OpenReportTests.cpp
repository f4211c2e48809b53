/*
 * Checks that a launch sends exactly one report request once the first reachability status reaches
 * the launch's watcher, for both the mobile and the Wi-Fi status. Several statuses are fed through
 * the fixture's captured `report` callback. Only the first one is logged, no alert is shown, and
 * the callback is cleared afterwards. The API server holds the request so that its arrival can be
 * seen before it is released, and then the one request's path and fields are checked.
 */
#include "LaunchFixture.h"

#include "support/LogCapture.h"

#include <gtest/gtest.h>

namespace launch_test {
namespace {

using net::ReachabilityStatus;

using OpenReport = LaunchFixture;

TEST_F(OpenReport, SentOnceAtTheFirstReachableReportWithItsFields)
{
    struct Case {
        ReachabilityStatus status;
        const char* line;
    };
    // Each case pairs a status with the single log line it must produce, and SCOPED_TRACE labels
    // any failure with that line.
    for (const auto& [status, line] : { Case { ReachabilityStatus::ViaWWAN, "3G" }, Case { ReachabilityStatus::ViaWiFi, "WIFI" } }) {
        SCOPED_TRACE(line);
        // Requests from the previous pass are cleared so that the size check below counts only
        // this launch's request.
        test_support::apiServer().clearRequests();
        test_support::LogCapture log;
        storeCounter(4);
        launch();
        test_support::apiServer().hold();
        // Reports that the system sent before the first one was handled are dropped with it.
        ASSERT_TRUE(report);
        // `report` is expected to be empty once the first status is handled, so the later statuses
        // go through this copy.
        auto onChange = report;
        onChange(status);
        onChange(ReachabilityStatus::NotReachable);
        onChange(ReachabilityStatus::ViaWiFi);
        dispatch.runUntilIdle();
        EXPECT_EQ(reachabilityLines(log.lines()), (std::vector<std::string> { line }));
        EXPECT_EQ(screen->zavroAlert(), nullptr);
        // Watching has stopped, so no later change reaches the screen.
        EXPECT_FALSE(report);
        EXPECT_EQ(net::ReachabilityMonitor::shared().status(), status);
        // The request must have reached the held server before it is released.
        ASSERT_TRUE(test_support::runMainQueueUntil([] { return test_support::apiServer().arrivedCount() == 1; }));
        test_support::apiServer().release();
        ASSERT_TRUE(waitForRouting());
        dispatch.runUntilIdle();
        auto requests = test_support::apiServer().requests();
        ASSERT_EQ(requests.size(), 1u);
        EXPECT_EQ(requests[0].path, "/api/ZWtongji");
        auto field = [&](const char* name) {
            auto found = requests[0].params.find(name);
            return found == requests[0].params.end() ? std::string("(absent)") : found->second;
        };
        EXPECT_EQ(field("type"), "0");
        EXPECT_EQ(field("msg"), "233");
        EXPECT_EQ(field("out_trade_no"), "");
        EXPECT_EQ(field("productId"), "");
    }
}

}
}
