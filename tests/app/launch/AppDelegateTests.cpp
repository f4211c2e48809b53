/*
 * Tests the application delegate's launch counter rule and its whole launch step. The counter test
 * calls appZavroOpenNumber directly and reads the stored value after each call. The launch test
 * runs didFinishLaunchingWithOptions once and drains the queue. It then checks the counter, the
 * last analytics line, the advertising start count, and the window and controller tree that the
 * delegate builds and owns.
 */
#include "LaunchFixture.h"

#include "platform/services/Advertising.h"
#include "platform/services/Analytics.h"
#include "platform/services/JsonLines.h"

#include <gtest/gtest.h>

namespace launch_test {
namespace {

using AppDelegateLaunch = LaunchFixture;

TEST_F(AppDelegateLaunch, CounterRuleCountsFromOneAndAgainAfterARemoval)
{
    AppDelegate delegate;
    storeCounter(std::nullopt);
    for (long long expected : { 1, 2, 3 }) {
        delegate.appZavroOpenNumber();
        EXPECT_EQ(counter(), foundation::Value(expected));
    }
    // A text that reads as no number counts as 0, as the store reads it.
    foundation::UserDefaults::standard().setObject("x", launchCounter);
    delegate.appZavroOpenNumber();
    EXPECT_EQ(counter(), foundation::Value(1));
    // With the key removed, the count restarts at 1, as on a first launch.
    storeCounter(std::nullopt);
    delegate.appZavroOpenNumber();
    EXPECT_EQ(counter(), foundation::Value(1));
}

// One test for the whole step: the analytics service starts once per process.
TEST_F(AppDelegateLaunch, LaunchStepStartsTheServicesAndShowsTheLaunchScreenInAWhiteKeyWindow)
{
    // A stored 6 becomes 7 after the launch, so the launch step applies the same counter rule.
    storeCounter(6);
    // The advertising service is shared across tests, so its start count is taken before the
    // launch and compared afterwards.
    int adStarts = services::Advertising::shared().startCount();
    auto delegate = std::make_unique<AppDelegate>();
    EXPECT_TRUE(delegate->didFinishLaunchingWithOptions(ui::Application::shared()));
    dispatch.runUntilIdle();

    EXPECT_EQ(counter(), foundation::Value(7));

    // The last line of the analytics file is the start event written when the service starts. Each
    // field it checks comes from the delegate's start call.
    auto lines = test_support::readJsonLines(services::Analytics::shared().file());
    ASSERT_FALSE(lines.empty());
    const auto& start = lines.back();
    EXPECT_EQ(start.value("event", ""), "start");
    EXPECT_EQ(start.value("appKey", ""), foundation::analyticsKey());
    EXPECT_EQ(start.value("channel", ""), "AppStore");
    EXPECT_EQ(start.value("customValue", ""), "ZavroAccelerator");
    EXPECT_TRUE(start.value("backgroundTracking", false));
    EXPECT_TRUE(start.value("exceptionReports", false));
    EXPECT_TRUE(start.value("signalReports", false));
    EXPECT_TRUE(services::Analytics::shared().isStarted());
    EXPECT_EQ(services::Advertising::shared().startCount(), adStarts + 1);

    // The window is held weakly so that the end of the test can show which object keeps it alive.
    std::weak_ptr<ui::Window> window = delegate->window();
    ASSERT_NE(window.lock(), nullptr);
    EXPECT_EQ(ui::Application::shared().keyWindow(), window.lock());
    EXPECT_EQ(window.lock()->frame(), ui::Screen::main().bounds());
    EXPECT_EQ(window.lock()->backgroundColor(), ui::Color::white());
    auto navigation = std::dynamic_pointer_cast<ui::NavigationController>(window.lock()->rootViewController());
    ASSERT_NE(navigation, nullptr);
    ASSERT_EQ(navigation->viewControllers().size(), 1u);
    auto launchScreen = std::dynamic_pointer_cast<OpenZavroViewController>(navigation->viewControllers().front());
    ASSERT_NE(launchScreen, nullptr);
    EXPECT_EQ(launchScreen->window(), window.lock());
    // The launch screen is already watching the network.
    EXPECT_TRUE(report);

    // The application holds windows weakly: the delegate is what keeps this one.
    delegate.reset();
    navigation.reset();
    launchScreen.reset();
    // With the delegate, the local controller references and the reachability status handler all
    // released, the weak pointer is expected to expire.
    net::ReachabilityMonitor::shared().setStatusHandler({});
    EXPECT_EQ(window.lock(), nullptr);
}

}
}
