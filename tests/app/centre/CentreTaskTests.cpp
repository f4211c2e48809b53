/*
 * Tests the two task kinds' buttons. The advertisement task loads a rewarded ad after a fixed load
 * delay and shows it. Closing it reports the task with its full score whether or not the reward
 * was earned, then reloads the list; a failed load or presentation reports nothing. The rating
 * task opens a prompt whose buttons report 50 or 0, the five-star button also opening the store's
 * write-review page.
 */
#include "CentreFixture.h"

#include "platform/services/RewardedAdView.h"

namespace centre_test {
namespace {

using services::AdErrorCode;
using services::Advertising;

class CentreAdvertisement : public CentreTest {
protected:
    // The advertisement task's button, then the load's short wait and the queued presentation.
    void pressAdTask()
    {
        // The indicator shows while the ad loads. Advancing by loadDelay lets the load finish and
        // the queued presentation run.
        tap(*taskRow(0)->zavroButton());
        EXPECT_TRUE(busy());
        dispatch.advance(Advertising::loadDelay);
    }

    // Searches only the window's direct subviews; nullptr once the ad view has been removed.
    std::shared_ptr<services::RewardedAdView> adView() const
    {
        for (const auto& child : window->subviews()) {
            if (auto view = std::dynamic_pointer_cast<services::RewardedAdView>(child))
                return view;
        }
        return nullptr;
    }
};

struct WatchCase {
    const char* name;
    // How long the clock runs while the ad is shown, and whether the reward must be earned by
    // then.
    std::chrono::seconds watched;
    bool rewarded;
};

class CentreAdvertisementWatch : public CentreAdvertisement, public testing::WithParamInterface<WatchCase> { };

// Closed early or after the reward, the task is reported with its score and the list reloads.
TEST_P(CentreAdvertisementWatch, ReportsTheTaskWithItsScoreWhenTheAdIsClosed)
{
    show();
    EXPECT_EQ(taskRow(0)->zavroButton()->title(ui::ControlState::Normal), "去完成");
    pressAdTask();

    ASSERT_TRUE(screen->zavroRewardedAd());
    // The most recent load asks for the app's ad unit id.
    EXPECT_EQ(Advertising::shared().loadRequests().back(), foundation::adUnitId());
    auto shown = adView();
    ASSERT_TRUE(shown);
    EXPECT_FALSE(busy());
    dispatch.advance(GetParam().watched);
    EXPECT_EQ(screen->zavroRewardedAd()->rewardEarned(), GetParam().rewarded);
    // Nothing is reported while the ad is still on screen, however long it was watched.
    EXPECT_TRUE(requestsTo("api/ZWcomplete").empty());

    tap(*shown->closeButton());
    ASSERT_TRUE(waitForAnswers("api/ZWtask", 2));
    // Both cases report pid "1" and ZWqstauts "10", the ad task's full score.
    EXPECT_EQ(reportedCompletion(), (std::pair<std::string, std::string> { "1", "10" }));
    EXPECT_FALSE(adView());
    EXPECT_TRUE(messages().empty());
}

INSTANTIATE_TEST_SUITE_P(Centre, CentreAdvertisementWatch,
    testing::Values(WatchCase { "ClosedBeforeTheReward", 2s, false }, WatchCase { "WatchedToTheEnd", services::RewardedAdView::length, true }),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(CentreAdvertisement, ALoadFailureShowsItsMessageAndReportsNothing)
{
    show();
    // The failure applies only to the next load, which is the one pressAdTask starts.
    Advertising::shared().failNextLoad({ AdErrorCode::NoFill, "No ad to show" });
    pressAdTask();

    EXPECT_EQ(messages(), (std::vector<std::string> { "广告加载失败" }));
    EXPECT_FALSE(busy());
    EXPECT_FALSE(adView());
    dispatch.advance(5s);
    EXPECT_TRUE(requestsTo("api/ZWcomplete").empty());
}

TEST_F(CentreAdvertisement, APresentationFailureHidesTheIndicatorATenthLaterAndReportsNothing)
{
    show();
    Advertising::shared().failNextPresent({ AdErrorCode::NetworkError, "offline" });
    pressAdTask();
    // Something else is busy on the screen meanwhile; the failure hides it a tenth of a second later.
    ZavroProgressHUD::showZavroProgressTo(screen->view());
    // Stepping 99 ms and then 1 ms pins the hiding to exactly 100 ms after the failure.
    dispatch.advance(99ms);
    EXPECT_TRUE(busy());
    dispatch.advance(1ms);

    EXPECT_FALSE(busy());
    EXPECT_FALSE(adView());
    EXPECT_TRUE(messages().empty());
    EXPECT_TRUE(requestsTo("api/ZWcomplete").empty());
}

struct RateCase {
    const char* name;
    // button is the title of the prompt button to tap, and status is the ZWqstauts value expected
    // in the report.
    const char* button;
    bool opensStorePage;
    const char* status;
};

class CentreRating : public CentreTest, public testing::WithParamInterface<RateCase> { };

TEST_P(CentreRating, ThePromptsAnswerReportsTheTask)
{
    // With the advertisement task off, the last task is dropped, so row 0 is the rating task.
    answers.set("api/ZWtask", taskList(std::string(kRateTask) + "," + kThirdTask));
    show();
    ASSERT_EQ(taskRow(0)->zavroButton()->title(ui::ControlState::Normal), "去评分");
    tap(*taskRow(0)->zavroButton());

    const auto& prompt = screen->memberZavroAlertView();
    ASSERT_FALSE(prompt->isHidden());
    // The prompt's three texts come from the list's title, content and contentred members.
    EXPECT_EQ(prompt->zavroTitleLabel()->text(), "喜欢扎沃加速器吗？");
    EXPECT_EQ(prompt->zavroInfoLabel()->text(), "给我们一个五星好评吧");
    EXPECT_EQ(prompt->zavroTimeLabel()->text(), "好评可获得50积分");
    // The prompt takes every touch meanwhile: the back button below it does nothing.
    tap(*screen->zavroBackButton());
    EXPECT_EQ(navigation->topViewController(), screen);

    // Any title other than "去五星好评" selects the cancel button.
    auto button = GetParam().button == std::string("去五星好评") ? prompt->zavroGoButton() : prompt->zavroCancelButton();
    tap(*button);
    // Either button hides the prompt at once.
    EXPECT_TRUE(prompt->isHidden());
    // The write-review page lies on the service host.
    std::vector<std::string> storePage { test_support::apiServer().baseAddress() + "app/id" + foundation::storeId() + "?action=write-review&mt=8" };
    // Only the five-star button opens an address, and then only the write-review page.
    EXPECT_EQ(opener->opened, GetParam().opensStorePage ? storePage : std::vector<std::string> {});
    ASSERT_TRUE(waitForAnswers("api/ZWtask", 2));
    EXPECT_EQ(reportedCompletion(), (std::pair<std::string, std::string> { "2", GetParam().status }));
}

INSTANTIATE_TEST_SUITE_P(Centre, CentreRating,
    testing::Values(RateCase { "FiveStarsOpensTheStorePageAndReportsTheScore", "去五星好评", true, "50" },
        RateCase { "GivingUpReportsZero", "放弃机会", false, "0" }),
    [](const auto& info) { return std::string(info.param.name); });

}
}
