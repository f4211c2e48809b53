#pragma once

#include "platform/ui/View.h"

#include <chrono>
#include <memory>

namespace dispatch {
class TimerSource;
}

namespace ui {
class Button;
class Label;
}

namespace services {

class RewardedAd;

// What a presented rewarded ad looks like: a dark full-screen view over the window with a
// countdown and a close button. When the countdown ends the viewer has earned the reward;
// closing, earlier or later, dismisses the ad and removes the view.
class RewardedAdView final : public ui::View {
public:
    static constexpr std::chrono::seconds length { 5 };

    // Lays the view over the whole window and starts the countdown.
    static std::shared_ptr<RewardedAdView> showOver(ui::View& window, std::shared_ptr<RewardedAd> ad);
    ~RewardedAdView() override;

    const std::shared_ptr<ui::Label>& countdownLabel() const { return m_countdownLabel; }
    const std::shared_ptr<ui::Button>& closeButton() const { return m_closeButton; }

    void close();

private:
    RewardedAdView(const ui::Rect& frame, std::shared_ptr<RewardedAd> ad);
    void tick();
    void showRemaining();

    std::shared_ptr<RewardedAd> m_ad;
    std::shared_ptr<ui::Label> m_titleLabel;
    std::shared_ptr<ui::Label> m_countdownLabel;
    std::shared_ptr<ui::Button> m_closeButton;
    std::shared_ptr<dispatch::TimerSource> m_timer;
    long m_remaining { length.count() };
};

}
