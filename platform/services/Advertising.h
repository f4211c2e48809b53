#pragma once

#include "platform/services/AdError.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace services {

class RewardedAd;

// The advertising service: records its start, loads rewarded ads and knows which one is
// showing. Tests and the simulator read what it recorded and inject load or present failures.
// Main thread only.
class Advertising {
public:
    // Exactly one of the two is set.
    using LoadCompletion = std::function<void(std::shared_ptr<RewardedAd>, std::optional<AdError>)>;

    static Advertising& shared();

    Advertising() = default;
    Advertising(const Advertising&) = delete;
    Advertising& operator=(const Advertising&) = delete;

    void start() { ++m_startCount; }
    int startCount() const { return m_startCount; }

    // Loads for foundation::adUnitId().
    void loadRewardedAd(LoadCompletion completion);
    // The completion runs on the main queue, after this call has returned.
    void loadRewardedAd(std::string adUnitId, LoadCompletion completion);
    // The unit ids of every load asked for, in order.
    const std::vector<std::string>& loadRequests() const { return m_loadRequests; }

    // The ad presented and not yet dismissed, if any.
    std::shared_ptr<RewardedAd> showingAd() const { return m_showingAd; }

    void failNextLoad(AdError error) { m_loadFailure = std::move(error); }
    void failNextPresent(AdError error) { m_presentFailure = std::move(error); }

private:
    friend class RewardedAd;

    // Why `ad` may not show now, if it may not; otherwise it becomes the showing ad.
    std::optional<AdError> beginShowing(const std::shared_ptr<RewardedAd>& ad);
    void endShowing(const RewardedAd& ad);

    int m_startCount { 0 };
    std::vector<std::string> m_loadRequests;
    std::optional<AdError> m_loadFailure;
    std::optional<AdError> m_presentFailure;
    std::shared_ptr<RewardedAd> m_showingAd;
};

}
