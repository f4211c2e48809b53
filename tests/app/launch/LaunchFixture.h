/*
 * Shared set-up for the launch tests. The constructor points the test HTTPS server at a success
 * answer and gives user defaults a file in a temporary directory. It swaps the reachability source
 * for a scripted one that stores its handler in report, and routes URL opening and process
 * termination to recorders. The destructor undoes each of these steps. Tests call launch to build
 * the window and launch screen, reportNetwork to feed a reachability status, and waitForRouting to
 * wait until another screen replaces the window's root.
 */
#pragma once

#include "app/AppDelegate.h"
#include "app/screens/OpenZavroViewController.h"
#include "platform/foundation/Settings.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/net/ReachabilityMonitor.h"
#include "platform/ui/Application.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Window.h"
#include "support/ApiServer.h"
#include "support/MainQueueWait.h"
#include "support/ManualDispatch.h"
#include "support/RecordingURLOpener.h"
#include "support/ScriptedReachability.h"
#include "support/TemporaryDirectory.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace launch_test {

// The user-defaults key that the delegate's counter rule reads and writes.
inline const std::string launchCounter = "appOpenZavroNumber";

// A launch as the application delegate makes it, against the test's HTTPS server, a network
// the test reports by hand, a store file of its own and a stand-in home screen.
class LaunchFixture : public testing::Test {
protected:
    LaunchFixture()
    {
        test_support::apiServer().clearRequests();
        test_support::apiServer().setHandler(nullptr);
        // The default answer is a success JSON body. Individual tests replace it with setAnswer or
        // hold it back.
        test_support::apiServer().setAnswer({ 200, "application/json", R"({"code":200,"msg":"成功"})" });
        foundation::UserDefaults::resetStandard(directory / "defaults.json");
        // The scripted source puts the status handler that the launch screen installs into report,
        // which reportNetwork then calls.
        net::ReachabilityMonitor::shared().setSource(std::make_unique<test_support::ScriptedReachability>(&report));
        ui::Application::shared().setURLOpener(opener);
        // Records the exit status instead of ending the process, so a refusal can be checked.
        ui::Application::shared().setTerminationHandler([this](int status) { terminationStatus = status; });
    }
    ~LaunchFixture() override
    {
        // Releases any held request so it does not hang past the test.
        test_support::apiServer().release();
        net::ReachabilityMonitor::shared().stop();
        net::ReachabilityMonitor::shared().setStatusHandler({});
        ui::Application::shared().setURLOpener(nullptr);
        ui::Application::shared().setTerminationHandler({});
        // Points the standard defaults back at the data directory's file, so later code does not
        // keep using this fixture's file.
        foundation::UserDefaults::resetStandard(foundation::dataDirectory() / "defaults.json");
    }

    void storeCounter(std::optional<long long> count)
    {
        auto& defaults = foundation::UserDefaults::standard();
        // An empty optional removes the key, which the counter rule treats like a first launch,
        // counting 1.
        if (count)
            defaults.setInteger(*count, launchCounter);
        else
            defaults.removeObjectForKey(launchCounter);
    }
    std::optional<foundation::Value> counter() const { return foundation::UserDefaults::standard().objectForKey(launchCounter); }

    // The delegate's counter rule, then its window set-up with the stand-in home screen.
    void launch()
    {
        // A temporary delegate runs only the counter rule. The window and controllers are built
        // here so the fixture holds them.
        AppDelegate().appZavroOpenNumber();
        window = std::make_shared<ui::Window>(ui::Screen::main().bounds());
        // The factory counts each call and returns the same home controller every time. Tests
        // check both who is shown and how often the home screen was asked for.
        screen = std::make_shared<OpenZavroViewController>([this] {
            ++homeScreensMade;
            return home;
        });
        screen->setWindow(window);
        launchNavigation = ui::NavigationController::create(screen);
        window->setRootViewController(launchNavigation);
        window->makeKeyAndVisible();
        // Runs queued work so the launch screen has installed its reachability handler before a
        // test reports a network.
        dispatch.runUntilIdle();
    }

    void reportNetwork(net::ReachabilityStatus status)
    {
        // An empty report means no handler has been installed yet.
        ASSERT_TRUE(report) << "the launch screen is not watching the network";
        report(status);
        dispatch.runUntilIdle();
    }

    // Runs the main queue until the window's root is no longer the launch screen's.
    bool waitForRouting()
    {
        // Routing happens on the main queue after the report, so the queue is run until the root
        // changes. The result is whatever runMainQueueUntil reports.
        return test_support::runMainQueueUntil([this] { return window->rootViewController() != launchNavigation; });
    }

    // The screen the window shows: the root of its navigation controller.
    std::shared_ptr<ui::ViewController> shownScreen() const
    {
        auto navigation = std::dynamic_pointer_cast<ui::NavigationController>(window->rootViewController());
        // Null when the root is not a navigation controller or it holds no controllers.
        return navigation && !navigation->viewControllers().empty() ? navigation->viewControllers().front() : nullptr;
    }

    // The launch screen's diagnostic lines among everything the system log received.
    static std::vector<std::string> reachabilityLines(const std::vector<std::string>& lines)
    {
        std::vector<std::string> found;
        for (const auto& line : lines) {
            // Keeps only the three diagnostic texts, in the order they arrived.
            if (line == "没有网络" || line == "3G" || line == "WIFI")
                found.push_back(line);
        }
        return found;
    }

    test::ManualDispatch dispatch;
    test_support::TemporaryDirectory directory;
    std::function<void(net::ReachabilityStatus)> report;
    std::shared_ptr<test_support::RecordingURLOpener> opener = std::make_shared<test_support::RecordingURLOpener>();
    std::optional<int> terminationStatus;
    std::shared_ptr<ui::ViewController> home = std::make_shared<ui::ViewController>();
    int homeScreensMade { 0 };
    std::shared_ptr<ui::Window> window;
    std::shared_ptr<OpenZavroViewController> screen;
    std::shared_ptr<ui::NavigationController> launchNavigation;
};

}
