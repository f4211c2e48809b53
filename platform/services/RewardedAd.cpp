/*
 * Moves a rewarded ad through Loaded, Showing and Used. present asks the owning Advertising for
 * the showing slot, finishWatching grants the reward once, and dismiss frees the slot. Every
 * outcome is queued with deliver, so no callback runs inside the call that caused it. The
 * window-based present lays a RewardedAdView only when the plain present actually began showing.
 */
#include "platform/services/RewardedAd.h"

#include "platform/dispatch/MainQueue.h"
#include "platform/services/Advertising.h"
#include "platform/services/RewardedAdView.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/Window.h"

namespace services {

RewardedAd::RewardedAd(Advertising& owner, std::string adUnitId)
    : m_owner(owner)
    , m_adUnitId(std::move(adUnitId))
{
}

void RewardedAd::present(RewardHandler rewardHandler)
{
    // An ad that is showing or used fails here without asking the owner, so it neither consumes an
    // injected failure nor meets the busy check.
    std::optional<AdError> failure;
    if (m_state != State::Loaded)
        failure = AdError { AdErrorCode::AlreadyPresented, "The ad was presented before" };
    else
        failure = m_owner.beginShowing(shared_from_this());

    if (failure) {
        failPresentation(std::move(*failure));
        return;
    }
    m_state = State::Showing;
    m_rewardHandler = std::move(rewardHandler);
    deliver([](RewardedAd& ad) {
        if (ad.m_events.willPresent)
            ad.m_events.willPresent(ad);
    });
}

void RewardedAd::present(const std::shared_ptr<ui::ViewController>& rootViewController, RewardHandler rewardHandler)
{
    auto window = rootViewController ? rootViewController->view()->window() : nullptr;
    // This fails before the state changes, so the ad stays Loaded and can be presented again.
    if (!window) {
        failPresentation({ AdErrorCode::NoWindow, "The screen is in no window" });
        return;
    }
    present(std::move(rewardHandler));
    if (isShowing())
        RewardedAdView::showOver(*window, shared_from_this());
}

void RewardedAd::failPresentation(AdError failure)
{
    deliver([failure = std::move(failure)](RewardedAd& ad) {
        if (ad.m_events.failedToPresent)
            ad.m_events.failedToPresent(ad, failure);
    });
}

void RewardedAd::finishWatching()
{
    // The reward is granted only while showing, and only once; after dismiss it is too late.
    if (m_state != State::Showing || m_rewardEarned)
        return;
    m_rewardEarned = true;
    deliver([](RewardedAd& ad) {
        if (ad.m_rewardHandler)
            ad.m_rewardHandler();
    });
}

void RewardedAd::dismiss()
{
    if (m_state != State::Showing)
        return;
    m_state = State::Used;
    m_owner.endShowing(*this);
    deliver([](RewardedAd& ad) {
        if (ad.m_events.dismissed)
            ad.m_events.dismissed(ad);
    });
}

// Holding the ad keeps it alive until its event has run, even when its screen let it go.
void RewardedAd::deliver(std::function<void(RewardedAd&)> event)
{
    dispatch::mainQueue().async([self = shared_from_this(), event = std::move(event)] {
        event(*self);
    });
}

}
