/*
 * Checks the rewarded-ad flow. An ad loaded through Advertising is presented from a screen inside
 * a window and puts a full-window view with a countdown on top. The ad grants its reward when the
 * countdown ends and is dismissed through its close button. Time is driven by ManualDispatch, so
 * timers and completions run only when a test advances or drains it. The fixture records the ad's
 * full-screen callbacks and reward callback into events, in order, and each test compares that
 * list with the expected sequence.
 */
#include "platform/services/Advertising.h"
#include "platform/services/RewardedAd.h"
#include "platform/services/RewardedAdView.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/Window.h"
#include "support/ManualDispatch.h"
#include "support/ScopedEnvironment.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace std::chrono_literals;
using services::AdError;
using services::AdErrorCode;
using services::Advertising;
using services::RewardedAd;
using services::RewardedAdView;

// A rewarded ad presented from a screen in a window, as the free-acceleration centre does it.
class RewardedAdViewTest : public testing::Test {
protected:
    // The screen must be in a visible window before presentation; the no-window test builds a
    // separate screen for that reason.
    RewardedAdViewTest()
    {
        window->setRootViewController(screen);
        window->makeKeyAndVisible();
    }

    std::shared_ptr<RewardedAd> load()
    {
        std::shared_ptr<RewardedAd> loaded;
        // The completion runs only once the dispatcher is advanced by loadDelay. If the load
        // fails, loaded stays null and no callbacks are set.
        advertising.loadRewardedAd("unit-1", [&](std::shared_ptr<RewardedAd> ad, std::optional<AdError>) { loaded = std::move(ad); });
        dispatch.advance(Advertising::loadDelay);
        if (loaded) {
            loaded->setFullScreenEvents({
                [this](RewardedAd&) { events.push_back("willPresent"); },
                [this](RewardedAd&, const AdError& error) { events.push_back("failedToPresent: " + error.message); },
                [this](RewardedAd&) { events.push_back("dismissed"); },
            });
        }
        return loaded;
    }

    void present(RewardedAd& ad)
    {
        ad.present(screen, [this] { events.push_back("reward"); });
        // Draining queued work lets the presentation attach its view before the test looks for it.
        dispatch.runUntilIdle();
    }

    std::shared_ptr<RewardedAdView> adView() const
    {
        // Searches only the window's direct subviews, and returns null once the ad view is gone.
        for (const auto& child : window->subviews()) {
            if (auto view = std::dynamic_pointer_cast<RewardedAdView>(child))
                return view;
        }
        return nullptr;
    }

    test::ManualDispatch dispatch;
    Advertising advertising;
    std::shared_ptr<ui::Window> window { std::make_shared<ui::Window>(ui::Rect { 0, 0, 375, 667 }) };
    std::shared_ptr<ui::ViewController> screen { std::make_shared<ui::ViewController>() };
    std::vector<std::string> events;
};

TEST_F(RewardedAdViewTest, CountsDownOverTheWholeWindowThenRewardsAndClosesOnTap)
{
    auto ad = load();
    ASSERT_TRUE(ad);
    present(*ad);

    auto view = adView();
    ASSERT_TRUE(view);
    // The view must fill the window and be its topmost subview.
    EXPECT_EQ(view->frame(), window->bounds());
    EXPECT_EQ(window->subviews().back(), view);
    EXPECT_EQ(view->countdownLabel()->text(), "5 秒后可获得奖励");
    dispatch.advance(2s);
    EXPECT_EQ(view->countdownLabel()->text(), "3 秒后可获得奖励");
    // After two seconds only willPresent has fired; the reward callback is still waiting.
    EXPECT_EQ(events, (std::vector<std::string> { "willPresent" }));

    // Advancing by the rest of length brings the elapsed time to exactly length, which is when the
    // reward is earned.
    dispatch.advance(RewardedAdView::length - 2s);
    EXPECT_EQ(view->countdownLabel()->text(), "已获得奖励，可关闭广告");
    EXPECT_TRUE(ad->rewardEarned());

    // The tap goes to the centre of the close button converted to window coordinates, so it passes
    // through the window's hit testing like a real touch.
    window->tap(view->closeButton()->convertToWindow(view->closeButton()->bounds().center()));
    dispatch.runUntilIdle();
    EXPECT_FALSE(adView());
    // The reward callback runs on closing, before dismissed.
    EXPECT_EQ(events, (std::vector<std::string> { "willPresent", "reward", "dismissed" }));
    EXPECT_EQ(advertising.showingAd(), nullptr);
}

TEST_F(RewardedAdViewTest, ClosingBeforeTheEndDismissesWithoutTheReward)
{
    auto ad = load();
    ASSERT_TRUE(ad);
    present(*ad);
    dispatch.advance(RewardedAdView::length - 1s);
    adView()->close();
    // Ten more seconds pass the point where the countdown would have ended, showing that a closed
    // ad grants nothing later.
    dispatch.advance(10s);

    EXPECT_FALSE(adView());
    EXPECT_FALSE(ad->rewardEarned());
    EXPECT_EQ(events, (std::vector<std::string> { "willPresent", "dismissed" }));
}

TEST_F(RewardedAdViewTest, AScreenInNoWindowFailsToPresent)
{
    auto ad = load();
    ASSERT_TRUE(ad);
    // A fresh screen belongs to no window, so presentation fails through the failedToPresent
    // callback.
    ad->present(std::make_shared<ui::ViewController>(), [] {});
    dispatch.runUntilIdle();

    EXPECT_EQ(events, (std::vector<std::string> { "failedToPresent: The screen is in no window" }));
    EXPECT_FALSE(ad->isShowing());
}

// The run-time setting lets the running application show both failures.
TEST_F(RewardedAdViewTest, TheFailureSettingFailsEveryLoadOrEveryPresentation)
{
    test_support::ScopedEnvironment environment;
    // Setting the variable to "load" makes every load complete with no ad and a NoFill error.
    environment.set("ZAVRO_AD_FAILURE", "load");
    std::optional<AdError> loadFailure;
    advertising.loadRewardedAd("unit-1", [&](std::shared_ptr<RewardedAd> ad, std::optional<AdError> error) {
        EXPECT_FALSE(ad);
        loadFailure = std::move(error);
    });
    dispatch.advance(Advertising::loadDelay);
    ASSERT_TRUE(loadFailure);
    EXPECT_EQ(loadFailure->code, AdErrorCode::NoFill);

    // Switching the value to "present" lets loads succeed but fails each presentation; the two
    // attempts show that it is not only the first one.
    environment.set("ZAVRO_AD_FAILURE", "present");
    for (int attempt = 0; attempt < 2; ++attempt) {
        auto ad = load();
        ASSERT_TRUE(ad);
        present(*ad);
        EXPECT_FALSE(adView());
    }
    EXPECT_EQ(events, (std::vector<std::string> { "failedToPresent: The ad could not be shown", "failedToPresent: The ad could not be shown" }));
}

}
