/*
 * Builds the rewarded ad's full-screen view and drives its countdown. showOver attaches the labels
 * and the close button, lays the view over the window and starts a one-second timer on the main
 * queue. Each tick counts down, and at zero it stops the timer and reports the finished watch to
 * the ad. Closing at any time stops the timer, removes the view and dismisses the ad. The view
 * owns the ad, while the button and the timer reach the view only weakly.
 */
#include "platform/services/RewardedAdView.h"

#include "platform/dispatch/Clock.h"
#include "platform/dispatch/MainQueue.h"
#include "platform/dispatch/TimerSource.h"
#include "platform/services/RewardedAd.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"

#include <string>

namespace services {

namespace {

constexpr double closeSize = 36;
constexpr double margin = 16;

std::shared_ptr<ui::Label> makeLabel(const ui::Rect& frame, const ui::Font& font)
{
    auto label = std::make_shared<ui::Label>(frame);
    label->setFont(font);
    label->setTextColor(ui::Color::white());
    label->setTextAlignment(ui::TextAlignment::Center);
    return label;
}

}

RewardedAdView::RewardedAdView(const ui::Rect& frame, std::shared_ptr<RewardedAd> ad)
    : ui::View(frame)
    , m_ad(std::move(ad))
{
    setBackgroundColor(ui::Color::rgba(0.08, 0.1, 0.16, 1));
    // The title sits just above the vertical middle and the countdown just below it; an 800-high
    // frame puts them at 360 and 404.
    double middle = frame.height() / 2;
    m_titleLabel = makeLabel({ 0, middle - 40, frame.width(), 30 }, ui::Font::boldSystemFont(22));
    m_titleLabel->setText("广告");
    m_countdownLabel = makeLabel({ 0, middle + 4, frame.width(), 24 }, ui::Font::systemFont(16));
    // The button sits margin from the right edge and 44 + margin = 60 from the top.
    m_closeButton = std::make_shared<ui::Button>(ui::Rect { frame.width() - margin - closeSize, 44 + margin, closeSize, closeSize });
    m_closeButton->setBackgroundColor(ui::Color::white(1, 0.25));
    m_closeButton->layer().setCornerRadius(closeSize / 2);
    m_closeButton->setTitle("关闭", ui::ControlState::Normal);
    m_closeButton->setTitleColor(ui::Color::white(), ui::ControlState::Normal);
    m_closeButton->setTitleFont(ui::Font::systemFont(12));
    showRemaining();
}

RewardedAdView::~RewardedAdView()
{
    if (m_timer)
        m_timer->cancel();
}

std::shared_ptr<RewardedAdView> RewardedAdView::showOver(ui::View& window, std::shared_ptr<RewardedAd> ad)
{
    // The constructor is private, which std::make_shared cannot reach.
    std::shared_ptr<RewardedAdView> view(new RewardedAdView(window.bounds(), std::move(ad)));
    // A view knows its parent weakly, so children join once the view is owned.
    view->addSubview(view->m_titleLabel);
    view->addSubview(view->m_countdownLabel);
    view->addSubview(view->m_closeButton);
    window.addSubview(view);
    // Weak captures keep the button and the timer, both owned by the view, from holding the view
    // alive in a cycle.
    std::weak_ptr<RewardedAdView> weakView = view;
    view->m_closeButton->addTouchUpInsideAction([weakView] {
        if (auto shown = weakView.lock())
            shown->close();
    });
    view->m_timer = dispatch::TimerSource::create(dispatch::mainQueue());
    std::chrono::seconds second { 1 };
    // The first tick comes one second from now, then one every second with no leeway; with length
    // 5, the fifth tick reaches zero.
    view->m_timer->setTimer(dispatch::clock().now() + second, second, dispatch::Duration::zero());
    view->m_timer->setEventHandler([weakView] {
        if (auto shown = weakView.lock())
            shown->tick();
    });
    view->m_timer->resume();
    return view;
}

void RewardedAdView::close()
{
    if (m_timer)
        m_timer->cancel();
    // Keeps this view alive past its removal for the dismissal; the ad's events run later.
    auto self = shared_from_this();
    removeFromSuperview();
    m_ad->dismiss();
}

void RewardedAdView::tick()
{
    // A tick at zero stays at zero instead of going negative.
    if (m_remaining > 0)
        --m_remaining;
    showRemaining();
    if (m_remaining == 0) {
        m_timer->cancel();
        m_ad->finishWatching();
    }
}

void RewardedAdView::showRemaining()
{
    // Shows the seconds left followed by a fixed text, and a different fixed text once the count
    // reaches zero.
    m_countdownLabel->setText(m_remaining > 0 ? std::to_string(m_remaining) + " 秒后可获得奖励" : "已获得奖励，可关闭广告");
}

}
