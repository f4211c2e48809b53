/*
 * Implements the advertising service's load and show bookkeeping. A load records its unit id,
 * takes one injected failure or the ZAVRO_AD_FAILURE one, and otherwise makes a RewardedAd; either
 * result reaches the completion loadDelay later on the main queue. RewardedAd calls beginShowing
 * and endShowing around its presentation, and beginShowing refuses while a showing ad is set, so
 * at most one ad holds the showing slot.
 */
#include "platform/services/Advertising.h"

#include "platform/dispatch/MainQueue.h"
#include "platform/foundation/Settings.h"
#include "platform/services/RewardedAd.h"

#include <utility>

namespace services {

namespace {

// The failure that ZAVRO_AD_FAILURE asks for at this step, if it asks for one.
std::optional<AdError> configuredFailure(std::string_view step, AdError error)
{
    // Compares the whole setting with the step, so "load" fails only loads and "present" only
    // presentations; any other value matches neither.
    if (foundation::environmentSetting("ZAVRO_AD_FAILURE") == step)
        return error;
    return std::nullopt;
}

}

Advertising& Advertising::shared()
{
    // Never deleted, so the service stays usable while static objects are destroyed at exit.
    static auto* advertising = new Advertising;
    return *advertising;
}

void Advertising::loadRewardedAd(LoadCompletion completion)
{
    loadRewardedAd(foundation::adUnitId(), std::move(completion));
}

void Advertising::loadRewardedAd(std::string adUnitId, LoadCompletion completion)
{
    m_loadRequests.push_back(adUnitId);
    std::shared_ptr<RewardedAd> ad;
    // An injected failure serves this one load: exchange clears it, and it wins over the setting.
    std::optional<AdError> failure = std::exchange(m_loadFailure, std::nullopt);
    if (!failure)
        failure = configuredFailure("load", { AdErrorCode::NoFill, "No ad to show" });
    if (!failure)
        ad = std::make_shared<RewardedAd>(*this, std::move(adUnitId));
    // The ad or the failure is decided now, but the completion always runs later, even when the
    // load fails.
    dispatch::mainQueue().after(loadDelay, [completion = std::move(completion), ad = std::move(ad), failure = std::move(failure)] {
        if (completion)
            completion(ad, failure);
    });
}

std::optional<AdError> Advertising::beginShowing(const std::shared_ptr<RewardedAd>& ad)
{
    if (auto failure = std::exchange(m_presentFailure, std::nullopt))
        return failure;
    if (auto failure = configuredFailure("present", { AdErrorCode::NetworkError, "The ad could not be shown" }))
        return failure;
    // Injected and configured failures are checked first, so they are reported even while another
    // ad is showing.
    if (m_showingAd)
        return AdError { AdErrorCode::AnotherAdShowing, "Another ad is showing" };
    m_showingAd = ad;
    return std::nullopt;
}

void Advertising::endShowing(const RewardedAd& ad)
{
    // Only the showing ad clears the slot; a stale ad ending leaves another ad showing.
    if (m_showingAd.get() == &ad)
        m_showingAd.reset();
}

}
