#pragma once

#include "platform/services/FullScreenEvents.h"

#include <functional>
#include <memory>
#include <string>

namespace ui {
class ViewController;
}

namespace services {

class Advertising;

// A loaded rewarded ad. Presented from a screen it lays a RewardedAdView over that screen's
// window, which counts down to the reward and closes through finishWatching() and dismiss().
// Every callback runs on the main queue after the call that caused it has returned. Main
// thread only; the Advertising that loaded it must outlive it.
class RewardedAd : public std::enable_shared_from_this<RewardedAd> {
public:
    using RewardHandler = std::function<void()>;

    RewardedAd(Advertising& owner, std::string adUnitId);

    const std::string& adUnitId() const { return m_adUnitId; }
    bool isShowing() const { return m_state == State::Showing; }
    bool rewardEarned() const { return m_rewardEarned; }

    void setFullScreenEvents(FullScreenEvents events) { m_events = std::move(events); }

    // Shows the ad over the window of `rootViewController`'s view: will-present follows, or
    // failed-to-present when the ad was presented before, another ad is showing, a failure was
    // injected into the owner, or the screen is in no window.
    void present(const std::shared_ptr<ui::ViewController>& rootViewController, RewardHandler rewardHandler);
    // The same without a view, for a caller that draws the ad itself.
    void present(RewardHandler rewardHandler);
    // The viewer watched to the end: the reward handler runs, once.
    void finishWatching();
    // The viewer closed the ad, rewarded or not: dismissed follows.
    void dismiss();

private:
    enum class State { Loaded, Showing, Used };

    void deliver(std::function<void(RewardedAd&)> event);
    void failPresentation(AdError failure);

    Advertising& m_owner;
    std::string m_adUnitId;
    FullScreenEvents m_events;
    RewardHandler m_rewardHandler;
    State m_state { State::Loaded };
    bool m_rewardEarned { false };
};

}
