/*
 * Exercises Advertising and RewardedAd against a ManualDispatch clock. A load completes only once
 * the test advances time by Advertising::loadDelay, and presentation events run only when the main
 * queue is drained. The fixture's load helper loads an ad, fails the test if none arrives, and
 * attaches full-screen events that append to m_events. Tests compare that list with the expected
 * sequence. Cases cover the configured unit, one-shot injected failures, a single reward, early
 * dismissal, events after the holder drops the ad, and refused presentations.
 */
#include "platform/services/Advertising.h"
#include "platform/services/RewardedAd.h"
#include "support/ManualDispatch.h"
#include "support/ScopedEnvironment.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

using services::AdError;
using services::AdErrorCode;
using services::Advertising;
using services::RewardedAd;

// Loads and presents through a fresh Advertising, writing down every callback in the order the
// main queue runs them.
class AdvertisingTest : public testing::Test {
protected:
    // Advancing by exactly loadDelay runs the completion before this helper returns, so loaded is
    // set by then.
    std::shared_ptr<RewardedAd> load()
    {
        std::shared_ptr<RewardedAd> loaded;
        m_advertising.loadRewardedAd("unit-1", [&](std::shared_ptr<RewardedAd> ad, std::optional<AdError> error) {
            EXPECT_FALSE(error);
            loaded = std::move(ad);
        });
        m_dispatch.advance(Advertising::loadDelay);
        EXPECT_TRUE(loaded);
        // Events are attached only to a loaded ad; a failed load returns null and has already
        // failed the test.
        if (loaded)
            loaded->setFullScreenEvents(recordingEvents());
        return loaded;
    }

    void present(RewardedAd& ad)
    {
        // The reward goes into the same list as the events, so tests see its order relative to
        // them.
        ad.present([this] { m_events.push_back("reward"); });
    }

    services::FullScreenEvents recordingEvents()
    {
        // In order: willPresent, failedToPresent with the error's message, and dismissed.
        return {
            [this](RewardedAd&) { m_events.push_back("willPresent"); },
            [this](RewardedAd&, const AdError& error) { m_events.push_back("failedToPresent: " + error.message); },
            [this](RewardedAd&) { m_events.push_back("dismissed"); },
        };
    }

    test::ManualDispatch m_dispatch;
    Advertising m_advertising;
    std::vector<std::string> m_events;
};

TEST_F(AdvertisingTest, StartIsRecorded)
{
    m_advertising.start();
    EXPECT_EQ(m_advertising.startCount(), 1);
}

TEST_F(AdvertisingTest, LoadCompletesOnTheMainQueueForTheConfiguredUnit)
{
    test_support::ScopedEnvironment environment;
    // The overload without a unit takes it from ZAVRO_AD_UNIT_ID, as the adUnitId and loadRequests
    // checks below show.
    environment.set("ZAVRO_AD_UNIT_ID", "ca-app-pub-0000/1111");
    std::shared_ptr<RewardedAd> loaded;
    int calls = 0;
    m_advertising.loadRewardedAd([&](std::shared_ptr<RewardedAd> ad, std::optional<AdError> error) {
        ++calls;
        EXPECT_FALSE(error);
        loaded = std::move(ad);
    });
    // Draining the queue alone does not finish the load, which waits on time; 1 ms short of
    // loadDelay still brings no call.
    m_dispatch.runUntilIdle();
    m_dispatch.advance(Advertising::loadDelay - std::chrono::milliseconds(1));
    EXPECT_EQ(calls, 0);

    m_dispatch.advance(std::chrono::milliseconds(1));
    EXPECT_EQ(calls, 1);
    ASSERT_TRUE(loaded);
    EXPECT_EQ(loaded->adUnitId(), "ca-app-pub-0000/1111");
    EXPECT_EQ(m_advertising.loadRequests(), std::vector<std::string> { "ca-app-pub-0000/1111" });
}

TEST_F(AdvertisingTest, AnInjectedLoadFailureFailsOnlyTheNextLoad)
{
    m_advertising.failNextLoad({ AdErrorCode::NoFill, "No ad to show" });
    std::optional<AdError> failure;
    bool gotAd = true;
    m_advertising.loadRewardedAd("unit-1", [&](std::shared_ptr<RewardedAd> ad, std::optional<AdError> error) {
        gotAd = ad != nullptr;
        failure = std::move(error);
    });
    m_dispatch.advance(Advertising::loadDelay);

    EXPECT_FALSE(gotAd);
    ASSERT_TRUE(failure);
    EXPECT_EQ(failure->code, AdErrorCode::NoFill);
    EXPECT_EQ(failure->message, "No ad to show");
    // The next load succeeds, and both requests are recorded, the failed one included.
    EXPECT_TRUE(load());
    EXPECT_EQ(m_advertising.loadRequests().size(), 2u);
}

TEST_F(AdvertisingTest, WatchingToTheEndRewardsOnceThenDismissalFollows)
{
    auto ad = load();
    present(*ad);
    // present only queues willPresent; nothing happens until the queue runs.
    EXPECT_TRUE(m_events.empty());
    m_dispatch.runUntilIdle();
    EXPECT_EQ(m_advertising.showingAd(), ad);

    // Repeated finishWatching and dismiss calls still give one reward and one dismissal.
    ad->finishWatching();
    ad->finishWatching();
    ad->dismiss();
    ad->dismiss();
    m_dispatch.runUntilIdle();

    EXPECT_EQ(m_events, (std::vector<std::string> { "willPresent", "reward", "dismissed" }));
    EXPECT_TRUE(ad->rewardEarned());
    EXPECT_FALSE(ad->isShowing());
    EXPECT_EQ(m_advertising.showingAd(), nullptr);
}

TEST_F(AdvertisingTest, ClosingEarlyDismissesWithoutReward)
{
    auto ad = load();
    present(*ad);
    // Dismissing before watching ends, even before the queue runs, leaves no reward, and the later
    // finishWatching is ignored.
    ad->dismiss();
    ad->finishWatching();
    m_dispatch.runUntilIdle();

    EXPECT_EQ(m_events, (std::vector<std::string> { "willPresent", "dismissed" }));
    EXPECT_FALSE(ad->rewardEarned());
}

// The screen may let go of the ad as soon as it is dismissed; the event still arrives.
TEST_F(AdvertisingTest, EventsArriveAfterTheHolderLetsTheAdGo)
{
    auto ad = load();
    present(*ad);
    m_dispatch.runUntilIdle();
    ad->dismiss();
    // The test drops its reference right after dismiss, yet the queued dismissed event must still
    // run.
    ad.reset();
    m_dispatch.runUntilIdle();

    EXPECT_EQ(m_events, (std::vector<std::string> { "willPresent", "dismissed" }));
}

TEST_F(AdvertisingTest, PresentFailuresReportTheErrorAndShowNothing)
{
    struct Case {
        const char* name;
        std::function<void(RewardedAd&)> prepare;
        AdErrorCode code;
    };
    // Each row makes present fail for its own reason: an injected error, an ad already presented
    // and dismissed, or another loaded ad still showing.
    const Case cases[] = {
        { "injected", [this](RewardedAd&) { m_advertising.failNextPresent({ AdErrorCode::NetworkError, "offline" }); }, AdErrorCode::NetworkError },
        { "shown before", [this](RewardedAd& ad) { present(ad); ad.dismiss(); }, AdErrorCode::AlreadyPresented },
        { "another showing", [this](RewardedAd&) { present(*load()); }, AdErrorCode::AnotherAdShowing },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Dismisses any ad the previous row left showing, so each row starts from its own
        // preparation.
        if (auto showing = m_advertising.showingAd())
            showing->dismiss();
        auto ad = load();
        c.prepare(*ad);
        m_dispatch.runUntilIdle();
        auto showingBefore = m_advertising.showingAd();
        // Forgets the events of the preparation, so only the failing present is checked.
        m_events.clear();

        std::optional<AdError> failure;
        auto recordFailure = [&](RewardedAd& failed, const AdError& error) {
            EXPECT_EQ(&failed, ad.get());
            failure = error;
        };
        // Only the failure callback is set; m_events could now fill only through a reward, which
        // must not come.
        ad->setFullScreenEvents({ {}, recordFailure, {} });
        present(*ad);
        ad->finishWatching();
        ad->dismiss();
        m_dispatch.runUntilIdle();

        ASSERT_TRUE(failure);
        EXPECT_EQ(failure->code, c.code);
        EXPECT_TRUE(m_events.empty());
        EXPECT_FALSE(ad->rewardEarned());
        // A failed present must not change which ad is showing.
        EXPECT_EQ(m_advertising.showingAd(), showingBefore);
    }
}

TEST_F(AdvertisingTest, AnInjectedPresentFailureLeavesTheNextPresentation)
{
    // The injected failure hits only the first present; the second shows normally and becomes the
    // showing ad.
    m_advertising.failNextPresent({ AdErrorCode::NetworkError, "offline" });
    auto first = load();
    present(*first);
    auto second = load();
    present(*second);
    m_dispatch.runUntilIdle();

    EXPECT_EQ(m_events, (std::vector<std::string> { "failedToPresent: offline", "willPresent" }));
    EXPECT_EQ(m_advertising.showingAd(), second);
}

}
