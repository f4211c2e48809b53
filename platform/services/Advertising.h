#pragma once

#include "platform/services/AdError.h"

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace services {

class RewardedAd;

// The advertising service: records its start, loads rewarded ads and knows which one is
// showing. Tests and the simulator read what it recorded and inject load or present failures;
// the run-time setting ZAVRO_AD_FAILURE ("load" or "present") makes every load or every
// presentation fail, so both failures can be seen in the running application. Main thread only.
class Advertising {
public:
    static constexpr std::chrono::milliseconds loadDelay { 500 };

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
    // The completion runs on the main queue loadDelay after this call, as a network fetch would.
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
