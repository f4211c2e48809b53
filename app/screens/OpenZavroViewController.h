#pragma once

#include "app/screens/BaseZavroViewController.h"
#include "platform/foundation/Value.h"
#include "platform/ui/NavigationControllerDelegate.h"

#include <functional>
#include <memory>
#include <optional>

namespace net {
enum class ReachabilityStatus : int;
}

namespace ui {
class AlertController;
class ImageView;
class Window;
}

// The launch screen: a full-screen picture shown until the device has a network and the
// open-statistics report has come back, then the consent screen (first launch) or the home
// screen becomes the window's root.
class OpenZavroViewController final : public BaseZavroViewController, public ui::NavigationControllerDelegate {
public:
    // Makes the home screen, for the routing and for the consent screen's agreement.
    using HomeScreenFactory = std::function<std::shared_ptr<ui::ViewController>()>;

    explicit OpenZavroViewController(HomeScreenFactory homeScreenFactory);

    // The window whose root the routing replaces. Held weakly: the window holds this screen
    // through its root, and the application delegate keeps the window for the process.
    std::shared_ptr<ui::Window> window() const { return m_window.lock(); }
    void setWindow(const std::shared_ptr<ui::Window>& window) { m_window = window; }

    // The most recent no-network alert, kept after it has closed.
    const std::shared_ptr<ui::AlertController>& zavroAlert() const { return m_zavroAlert; }
    // Made on first read.
    const std::shared_ptr<ui::ImageView>& zavroImageView();

    void viewWillAppear(ui::Animated animated) override;
    void willShowViewController(ui::NavigationController& navigationController,
        ui::ViewController& viewController, ui::Animated animated) override;

    void zavroSendStatisticsOpenDataAction();
    void pushYsXyZavroViewController();
    void pushHomeZavroViewController();
    // The network is reachable: report the launch once and stop watching.
    void tarnNetzavroIsConnect();

protected:
    void viewDidLoad() override;

private:
    void zavroOpenSetUI();
    void zavroStartNetworkWatch();
    void zavroNetworkStatusChanged(net::ReachabilityStatus status);
    void zavroShowNoNetworkAlert();
    // A consent left open at an earlier launch is asked again, whatever the counter says.
    void zavroRoute(const std::optional<foundation::Value>& launchCount, bool consentPending);
    std::shared_ptr<OpenZavroViewController> strongSelf();

    HomeScreenFactory m_homeScreenFactory;
    std::weak_ptr<ui::Window> m_window;
    std::shared_ptr<ui::AlertController> m_zavroAlert;
    std::shared_ptr<ui::ImageView> m_zavroImageView;
};
