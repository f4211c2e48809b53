/*
 * Runs the application's launch step. It first bumps the stored launch counter, then configures
 * and starts the analytics service with background tracking and exception and signal reports, then
 * starts advertising, and finally builds the process's one window with the launch screen as the
 * navigation root. The counter is written before any screen exists, so the routing and rating
 * rules that read it during this launch see this launch's count. The launch screen gets a factory
 * for the home screen rather than the screen itself, and the factory passes an empty member-screen
 * factory.
 */
#include "app/AppDelegate.h"

#include "app/ZavroLaunchCounterKey.h"
#include "app/screens/HomeZavroViewController.h"
#include "app/screens/OpenZavroViewController.h"
#include "platform/foundation/Settings.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/services/Advertising.h"
#include "platform/services/Analytics.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Window.h"

bool AppDelegate::didFinishLaunchingWithOptions(ui::Application&)
{
    // Must come first: screens made later in this launch read the new value.
    appZavroOpenNumber();

    auto& analytics = services::Analytics::shared();
    analytics.setBackgroundTracking(services::BackgroundTracking::On);
    analytics.initialise(foundation::analyticsKey(), "AppStore", "ZavroAccelerator");
    analytics.enableExceptionReports();
    analytics.enableSignalReports();
    analytics.start();

    services::Advertising::shared().start();

    pushOpenZavroViewController();
    return true;
}

void AppDelegate::appZavroOpenNumber()
{
    // The store writes the counter on its own schedule; no flush is asked for.
    auto& defaults = foundation::UserDefaults::standard();
    // Presence is checked rather than the value, so an absent counter becomes 1; a counter of 2
    // from earlier launches becomes 3 here.
    if (!defaults.objectForKey(kAppOpenZavroNumberKey))
        defaults.setInteger(1, kAppOpenZavroNumberKey);
    else
        defaults.setInteger(defaults.integerForKey(kAppOpenZavroNumberKey) + 1, kAppOpenZavroNumberKey);
}

void AppDelegate::pushOpenZavroViewController()
{
    // The window is sized to the main screen's bounds as they are at launch; the member keeps it
    // alive.
    m_window = std::make_shared<ui::Window>(ui::Screen::main().bounds());
    m_window->setBackgroundColor(ui::Color::white());
    auto launchScreen = std::make_shared<OpenZavroViewController>([] {
        // No free-acceleration centre yet: the side panel's row does nothing until one is made here.
        return std::make_shared<HomeZavroViewController>(HomeZavroViewController::MemberScreenFactory());
    });
    launchScreen->setWindow(m_window);
    // Wrapping the launch screen in a navigation controller is what lets later screens be pushed
    // over it.
    m_window->setRootViewController(ui::NavigationController::create(launchScreen));
    m_window->makeKeyAndVisible();
}
