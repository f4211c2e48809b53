#pragma once

#include "platform/services/AdError.h"

#include <functional>

namespace services {

class RewardedAd;

// The receiver of a full-screen ad's events; an empty callback is skipped.
struct FullScreenEvents {
    std::function<void(RewardedAd&)> willPresent;
    std::function<void(RewardedAd&, const AdError&)> failedToPresent;
    std::function<void(RewardedAd&)> dismissed;
};

}
