/*
 * Tests the alert that the launch screen shows when a report says there is no network. Each test
 * stores a counter of 4, so a later reachable report routes home, and launches before its body
 * runs. It then reports statuses and reads the alert presented on the launch navigation
 * controller. chooseGoToSettings taps the alert's settings button through the window and then runs
 * the queue.
 */
#include "LaunchFixture.h"

#include "platform/ui/AlertController.h"
#include "support/FindButton.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>

namespace launch_test {
namespace {

using net::ReachabilityStatus;

class NoNetworkAlert : public LaunchFixture {
protected:
    NoNetworkAlert()
    {
        // A counter of 4 makes a reachable report route home rather than to consent.
        storeCounter(4);
        launch();
    }

    std::shared_ptr<ui::AlertController> shownAlert() const
    {
        // Null when nothing is presented or the presented controller is not an alert.
        return std::dynamic_pointer_cast<ui::AlertController>(launchNavigation->presentedViewController());
    }

    void chooseGoToSettings()
    {
        auto alert = shownAlert();
        ASSERT_NE(alert, nullptr);
        // Finds the button by the same title that the alert's single action carries.
        auto button = test_support::findButton(*alert->view(), "去设置");
        ASSERT_NE(button, nullptr);
        window->tap(button->convertToWindow(button->bounds().center()));
        dispatch.runUntilIdle();
    }
};

TEST_F(NoNetworkAlert, StaysUpWithoutANetworkAndGoesAtTheFirstReachableReport)
{
    test_support::LogCapture log;
    reportNetwork(ReachabilityStatus::NotReachable);
    auto alert = shownAlert();
    ASSERT_NE(alert, nullptr);
    EXPECT_EQ(screen->zavroAlert(), alert);
    EXPECT_EQ(alert->title(), "提示");
    EXPECT_EQ(alert->message(), "请检查网络是否正常");
    ASSERT_EQ(alert->actions().size(), 1u);
    EXPECT_EQ(alert->actions()[0].title, "去设置");
    EXPECT_EQ(alert->actions()[0].style, ui::AlertActionStyle::Default);
    EXPECT_TRUE(alert->view()->isDescendantOf(*window));

    // Nothing is sent and no time limit ends the wait.
    dispatch.advance(std::chrono::minutes(10));
    EXPECT_EQ(shownAlert(), alert);
    EXPECT_EQ(test_support::apiServer().arrivedCount(), 0u);

    reportNetwork(ReachabilityStatus::ViaWiFi);
    EXPECT_EQ(shownAlert(), nullptr);
    EXPECT_FALSE(alert->view()->isDescendantOf(*window));
    // Kept after it has closed.
    EXPECT_EQ(screen->zavroAlert(), alert);
    ASSERT_TRUE(waitForRouting());
    EXPECT_EQ(shownScreen(), home);
    // The log holds one diagnostic line per report, in report order.
    EXPECT_EQ(reachabilityLines(log.lines()), (std::vector<std::string> { "没有网络", "WIFI" }));
}

// The system may report "no network" again while the alert is up: the alert that is up is the
// one that the network's return takes away.
TEST_F(NoNetworkAlert, RepeatedNoNetworkReportsKeepTheAlertThatIsUp)
{
    reportNetwork(ReachabilityStatus::NotReachable);
    auto first = shownAlert();
    // A second no-network report does not present a new alert over the first.
    reportNetwork(ReachabilityStatus::NotReachable);
    EXPECT_EQ(shownAlert(), first);
    EXPECT_EQ(screen->zavroAlert(), first);

    reportNetwork(ReachabilityStatus::ViaWWAN);
    EXPECT_EQ(shownAlert(), nullptr);
    EXPECT_FALSE(first->view()->isDescendantOf(*window));
}

TEST_F(NoNetworkAlert, GoToSettingsOpensTheSettingsPageAndTheScreenKeepsWatching)
{
    reportNetwork(ReachabilityStatus::NotReachable);
    auto first = shownAlert();
    chooseGoToSettings();
    // The opener records exactly one URL, the settings one, and the alert closes.
    EXPECT_EQ(opener->opened, (std::vector<std::string> { ui::Application::openSettingsURLString() }));
    EXPECT_EQ(shownAlert(), nullptr);

    // Still watching: the next report without a network brings a new alert.
    reportNetwork(ReachabilityStatus::NotReachable);
    ASSERT_NE(shownAlert(), nullptr);
    // After the first alert was dismissed, a new no-network report presents a different alert
    // object.
    EXPECT_NE(shownAlert(), first);
    EXPECT_EQ(screen->zavroAlert(), shownAlert());
}

TEST_F(NoNetworkAlert, SettingsPageThatCannotBeOpenedIsLeftAlone)
{
    // With openable false, nothing is recorded as opened, but the alert still closes.
    opener->openable = false;
    reportNetwork(ReachabilityStatus::NotReachable);
    chooseGoToSettings();
    EXPECT_TRUE(opener->opened.empty());
    EXPECT_EQ(shownAlert(), nullptr);
}

}
}
