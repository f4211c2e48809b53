/*
 * Shows a full-screen launch picture, watches reachability through the shared monitor, and once a
 * network is reported sends the open-statistics request and stops watching. A no-network report
 * presents one alert at a time through the navigation controller; the alert is kept in
 * m_zavroAlert so that a later reachable report can dismiss it. The request's reply, whether an
 * answer or a failure, reads the stored consent flag and the launch counter, then hops to the main
 * queue, where zavroRoute puts the consent screen or the home screen at the window's root.
 * setWindow must be called before the reply arrives, because both routes do nothing without a live
 * window.
 */
#include "app/screens/OpenZavroViewController.h"

#include "app/ZavroConsentPendingKey.h"
#include "app/ZavroLaunchCounterKey.h"
#include "app/screens/YsXyZavroViewController.h"
#include "core/api/ZavroAcceNetManager.h"
#include "platform/dispatch/MainQueue.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/net/ReachabilityMonitor.h"
#include "platform/ui/AlertController.h"
#include "platform/ui/Application.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Window.h"

namespace {

// Puts a new navigation controller holding `screen` at the window's root, with no transition.
void replaceRoot(ui::Window& window, const std::shared_ptr<ui::ViewController>& screen)
{
    // Each call wraps the screen in its own new navigation controller, so the earlier root's stack
    // is no longer the window's root.
    window.setRootViewController(ui::NavigationController::create(screen));
    window.makeKeyAndVisible();
}

}

OpenZavroViewController::OpenZavroViewController(HomeScreenFactory homeScreenFactory)
    : m_homeScreenFactory(std::move(homeScreenFactory))
{
}

void OpenZavroViewController::viewDidLoad()
{
    // The base class sets up first, and only then are the picture and the network watch added.
    BaseZavroViewController::viewDidLoad();
    zavroOpenSetUI();
}

void OpenZavroViewController::zavroOpenSetUI()
{
    view()->setBackgroundColor(ui::Color::white());
    view()->addSubview(zavroImageView());
    // The watch starts from view load, so a reachable report can only arrive once the picture is
    // in the view.
    zavroStartNetworkWatch();
}

const std::shared_ptr<ui::ImageView>& OpenZavroViewController::zavroImageView()
{
    // The frame takes the main screen's bounds at the first read and is not resized afterwards.
    if (!m_zavroImageView) {
        auto bounds = ui::Screen::main().bounds();
        m_zavroImageView = std::make_shared<ui::ImageView>(ui::Rect { 0, 0, bounds.width(), bounds.height() });
        m_zavroImageView->setImage(ui::Image::named("Zavro_Open_Image"));
        m_zavroImageView->setContentMode(ui::ContentMode::AspectFill);
    }
    return m_zavroImageView;
}

void OpenZavroViewController::viewWillAppear(ui::Animated animated)
{
    BaseZavroViewController::viewWillAppear(animated);
    // Without a navigation controller no delegate is set, so this screen never hides the bar.
    if (auto navigation = navigationController())
        navigation->setDelegate(std::weak_ptr<ui::NavigationControllerDelegate>(strongSelf()));
}

void OpenZavroViewController::willShowViewController(ui::NavigationController& navigationController,
    ui::ViewController&, ui::Animated)
{
    // The shown view controller is ignored, so the bar is hidden for every screen pushed while
    // this screen is the delegate.
    navigationController.setNavigationBarHidden(true, ui::Animated::Yes);
}

void OpenZavroViewController::zavroStartNetworkWatch()
{
    auto& monitor = net::ReachabilityMonitor::shared();
    // The handler keeps the screen alive after the routing, until the next owner of the
    // monitor installs its own.
    monitor.setStatusHandler([self = strongSelf()](net::ReachabilityStatus status) {
        self->zavroNetworkStatusChanged(status);
    });
    monitor.start();
}

void OpenZavroViewController::zavroNetworkStatusChanged(net::ReachabilityStatus status)
{
    // Unknown changes nothing; the screen keeps waiting for the next report.
    switch (status) {
    case net::ReachabilityStatus::NotReachable:
        foundation::systemLog("没有网络");
        zavroShowNoNetworkAlert();
        break;
    case net::ReachabilityStatus::ViaWWAN:
    case net::ReachabilityStatus::ViaWiFi:
        foundation::systemLog(status == net::ReachabilityStatus::ViaWWAN ? "3G" : "WIFI");
        // An alert left up by an earlier no-network report is closed before routing starts.
        if (m_zavroAlert)
            m_zavroAlert->dismiss(ui::Animated::Yes);
        // This runs on each reachable report that arrives before the monitor stops, and
        // tarnNetzavroIsConnect stops the monitor in the same call, so the request goes out once
        // per watch.
        tarnNetzavroIsConnect();
        break;
    case net::ReachabilityStatus::Unknown:
        break;
    }
}

void OpenZavroViewController::zavroShowNoNetworkAlert()
{
    // The monitor may report "no network" again while the alert is up. A second alert could
    // not be presented over the first, and would take the first one's place here, so the
    // first would outlive the network's return; the alert that is up stays instead.
    if (m_zavroAlert && m_zavroAlert->presentingViewController())
        return;
    // Each new alert replaces the stored one. Its only action opens the system settings page, and
    // only when the application reports it can open that URL.
    m_zavroAlert = std::make_shared<ui::AlertController>("提示", "请检查网络是否正常");
    m_zavroAlert->addAction({ "去设置", ui::AlertActionStyle::Default, [](const ui::AlertAction&) {
        auto& application = ui::Application::shared();
        auto settings = ui::Application::openSettingsURLString();
        if (application.canOpenURL(settings))
            application.openURL(settings);
    } });
    // Without a navigation controller the alert is made but never presented, so
    // presentingViewController stays empty and the next report makes a new alert.
    if (auto navigation = navigationController())
        navigation->present(m_zavroAlert, ui::Animated::Yes);
}

void OpenZavroViewController::tarnNetzavroIsConnect()
{
    // The request goes out before the monitor stops; the reply does the routing later.
    zavroSendStatisticsOpenDataAction();
    net::ReachabilityMonitor::shared().stop();
}

void OpenZavroViewController::zavroSendStatisticsOpenDataAction()
{
    // An answer and a failure (a timeout included) route alike; the reply is not read.
    ZavroAcceNetManager::zavroSendMsgWithType(0, "233", "", "",
        [self = strongSelf()](std::optional<foundation::Value>, std::optional<net::HttpError>) {
            auto& defaults = foundation::UserDefaults::standard();
            // Both values are read when the reply arrives, not when the request was sent, and are
            // copied into the main-queue task.
            auto launchCount = defaults.objectForKey(kAppOpenZavroNumberKey);
            bool consentPending = defaults.boolForKey(kZavroConsentPendingKey);
            // The route changes the window's root, so it runs on the main queue whatever queue the
            // reply came on.
            dispatch::mainQueue().async([self, launchCount, consentPending] { self->zavroRoute(launchCount, consentPending); });
        });
}

void OpenZavroViewController::zavroRoute(const std::optional<foundation::Value>& launchCount, bool consentPending)
{
    // For example, a pending flag routes to consent whatever the counter says, a stored number 1
    // routes to consent, and a counter of 2, an absent counter or a non-number value routes to the
    // home screen.
    if (consentPending || (launchCount && launchCount->is_number() && *launchCount == 1))
        pushYsXyZavroViewController();
    else
        pushHomeZavroViewController();
}

void OpenZavroViewController::pushYsXyZavroViewController()
{
    // With no live window the launch picture simply stays up.
    auto window = m_window.lock();
    if (!window)
        return;
    // The same factory is handed on, so agreeing on the consent screen leads to the same home
    // screen this screen would have shown.
    auto consent = std::make_shared<YsXyZavroViewController>(m_homeScreenFactory);
    // The consent screen needs the window before its agree button can replace the root.
    consent->setWindow(window);
    replaceRoot(*window, consent);
}

void OpenZavroViewController::pushHomeZavroViewController()
{
    if (auto window = m_window.lock())
        replaceRoot(*window, m_homeScreenFactory());
}

std::shared_ptr<OpenZavroViewController> OpenZavroViewController::strongSelf()
{
    // This works only once a shared_ptr owns the screen; before that, shared_from_this throws
    // std::bad_weak_ptr.
    return std::static_pointer_cast<OpenZavroViewController>(shared_from_this());
}
