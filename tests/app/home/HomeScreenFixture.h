#pragma once

#include "core/api/ApiTestServer.h"
#include "support/LogCapture.h"
#include "support/ManualDispatch.h"
#include "support/ShownOverlays.h"

#include "app/screens/HomeZavroViewController.h"
#include "app/views/HomeZavroBottomView.h"
#include "app/views/ZavroProgressHUD.h"
#include "core/monitors/ZavroNetSpeedManager.h"
#include "core/monitors/ZavroNetStatusManager.h"
#include "core/store/ZavroUserDataManager.h"
#include "core/tunnel/ZavroAcceManager.h"
#include "platform/dispatch/GlobalQueue.h"
#include "platform/foundation/Device.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/Settings.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/keychain/Keychain.h"
#include "platform/net/InterfaceListSource.h"
#include "platform/net/ReachabilityMonitor.h"
#include "platform/services/Analytics.h"
#include "platform/services/StoreReview.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Window.h"
#include "platform/vpn/Manager.h"
#include "platform/vpn/SimulatedBackend.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <map>
#include <mutex>
#include <net/if.h>
#include <sys/socket.h>
#include <string>
#include <vector>

namespace home_test {

using namespace std::chrono_literals;
using net::ReachabilityStatus;

// How long the simulated VPN service takes to connect or disconnect.
constexpr auto kTunnelDelay = 5s;

constexpr const char* kVisitorAnswer
    = R"({"code":200,"msg":"成功","data":{"openad":1,"user":{"id":"42","uuid":"server-uuid","username":"游客42"}}})";
constexpr const char* kThreeLines = R"({"code":200,"msg":"成功","data":{"server":[
    {"id":"1","country":"美国","xianlu":"美国 01","server_ip":"192.0.2.11","username":"u1","password":"p1","psk":"k1"},
    {"id":"2","country":"日本","xianlu":"日本 02","server_ip":"192.0.2.12","username":"u2","password":"p2","psk":"k2"},
    {"id":"3","country":"香港","xianlu":"香港 03","server_ip":"192.0.2.13","username":"u3","password":"p3","psk":"k3"}]}})";
constexpr const char* kNoLines = R"({"code":200,"msg":"成功","data":{"server":[]}})";

// A stored record (the dictionary the store keeps) whose user has the given uuid.
inline foundation::Value storedRecord(const std::string& uuid)
{
    return { { "openad", "1" }, { "user", { { "userZavroId", "7" }, { "uuid", uuid }, { "username", "someone" } } } };
}

// The reachability of the network as the test says, reported like the system's routing changes.
class ScriptedReachability final : public net::ReachabilitySource {
public:
    struct Channel {
        std::mutex mutex;
        std::function<void(ReachabilityStatus)> report;
    };

    explicit ScriptedReachability(std::shared_ptr<Channel> channel)
        : m_channel(std::move(channel))
    {
    }
    void start(std::function<void(ReachabilityStatus)> onChange) override
    {
        std::lock_guard lock(m_channel->mutex);
        m_channel->report = std::move(onChange);
    }
    void stop() override
    {
        std::lock_guard lock(m_channel->mutex);
        m_channel->report = nullptr;
    }

private:
    std::shared_ptr<Channel> m_channel;
};

// One Wi-Fi interface that receives 12800 bytes between two samples.
class SteadyDownload final : public net::InterfaceListSource {
public:
    bool forEachEntry(const std::function<void(const net::InterfaceEntry&)>& visit) override
    {
        m_received += 12800;
        visit({ "wlan0", AF_PACKET, IFF_UP | IFF_RUNNING, net::LinkByteCounters { m_received, 0 } });
        return true;
    }

private:
    std::uint32_t m_received { 0 };
};

// The home screen on a device that has launched before: a window that is already key, the
// HTTPS test server answering each endpoint as the test sets it, the simulated VPN service with
// no configuration, and a network whose reachability the test reports by hand.
class HomeScreenTest : public testing::Test {
protected:
    HomeScreenTest()
    {
        apiServer().clearRequests();
        apiServer().setHandler([answers = m_answers](const httplib::Request& request, httplib::Response& response) {
            auto answer = answers->answerFor(request.path);
            response.status = answer.status;
            response.set_content(answer.body, answer.contentType.c_str());
        });
        setAnswer("api/ZWyouke", { 200, "application/json", kVisitorAnswer });
        setAnswer("api/ZWgetServer", { 200, "application/json", kThreeLines });
        foundation::UserDefaults::resetStandard(m_defaultsFile);
        foundation::UserDefaults::standard().setInteger(2, "appOpenZavroNumber");

        std::filesystem::remove(keychain::Keychain::shared().file());
        std::filesystem::remove(foundation::dataDirectory() / "vpn-configuration.json");
        m_backend = std::make_shared<vpn::SimulatedBackend>(
            vpn::ConfigurationFile(foundation::dataDirectory() / "vpn-configuration.json"), keychain::Keychain::shared());
        m_backend->setTransitionDelay(kTunnelDelay);
        vpn::Manager::shared().setBackend(m_backend);

        foundation::NotificationCenter::defaultCenter().removeAllObserversForTesting();
        net::ReachabilityMonitor::shared().setSource(std::make_unique<ScriptedReachability>(m_reachability));
        ZavroNetStatusManager::shareInstance().setNetStatusZavro(false);
        ZavroNetSpeedManager::shareZavroNetworkSpeed().setInterfaceListSource(std::make_unique<SteadyDownload>());
    }

    ~HomeScreenTest() override
    {
        ZavroNetSpeedManager::shareZavroNetworkSpeed().stopMonitoringZavroNetworkSpeed();
        net::ReachabilityMonitor::shared().stop();
        foundation::NotificationCenter::defaultCenter().removeAllObserversForTesting();
        ZavroAcceManager::shareInstance().setDelegate({});
        foundation::Device::setCurrent(std::nullopt);
        apiServer().setHandler(nullptr);
        std::error_code ignored;
        std::filesystem::remove(m_defaultsFile, ignored);
    }

    void setAnswer(const std::string& path, test_support::CannedAnswer answer)
    {
        std::lock_guard lock(m_answers->mutex);
        m_answers->byPath["/" + path] = std::move(answer);
    }

    // Shows the screen as the launch screen does and waits until its line list has answered.
    void show()
    {
        window = std::make_shared<ui::Window>(ui::Screen::main().bounds());
        window->makeKeyAndVisible();
        screen = std::make_shared<HomeZavroViewController>(memberScreenFactory);
        navigation = ui::NavigationController::create(screen);
        window->setRootViewController(navigation);
        ASSERT_TRUE(waitForLineAnswers(1));
    }

    // Waits until `count` line-list requests have been answered and handled.
    bool waitForLineAnswers(std::size_t count)
    {
        bool done = test_support::runMainQueueUntil([&] { return requestsTo("api/ZWgetServer").size() >= count && !busy(); });
        dispatch.runUntilIdle();
        return done;
    }

    // Waits for the connect-failure reports to reach the server.
    std::vector<test_support::RecordedRequest> waitForFailureReports(std::size_t count)
    {
        test_support::runMainQueueUntil([&] { return requestsTo("api/ZWServerError").size() >= count; });
        return requestsTo("api/ZWServerError");
    }

    static std::vector<test_support::RecordedRequest> requestsTo(const std::string& path)
    {
        std::vector<test_support::RecordedRequest> found;
        for (auto& request : apiServer().requests()) {
            if (request.path == "/" + path)
                found.push_back(std::move(request));
        }
        return found;
    }

    // Reports the network as the system would; false when nobody is watching it.
    bool reachability(ReachabilityStatus status)
    {
        std::function<void(ReachabilityStatus)> report;
        {
            std::lock_guard lock(m_reachability->mutex);
            report = m_reachability->report;
        }
        if (!report)
            return false;
        report(status);
        dispatch.runUntilIdle();
        return true;
    }

    // The lower panel's start/stop button, as its callback reports it.
    void startStop()
    {
        screen->homeZavroBottomView()->homeZavroBottomBlock()(HomeZavroBottomView::zavroOpenActionCode);
        dispatch.runUntilIdle();
    }

    // A tunnel report that the simulated service cannot make in the current state, sent as the
    // system sends reports: from one of its own queues.
    void reportFromSystemQueue(std::function<void(ZavroAcceManagerDelegate&)> report)
    {
        dispatch::globalQueue().async([delegate = std::weak_ptr<ZavroAcceManagerDelegate>(screen), report] {
            if (auto receiver = delegate.lock())
                report(*receiver);
        });
        dispatch.runUntilIdle();
    }

    // Messages on the key window that have not gone yet, oldest first.
    std::vector<std::string> messages() const { return test_support::shownMessages(*window); }
    bool busy() const { return test_support::isBusy(*screen->view()); }

    std::string timeText() const { return screen->zavroTimeLabel()->text(); }
    std::string panelStatusText() const { return screen->homeZavroBottomView()->zavroStatusLabel()->text(); }

    // What the side panel's "免费加速" row pushes; a test sets it before show().
    HomeZavroViewController::MemberScreenFactory memberScreenFactory;
    test::ManualDispatch dispatch;
    test_support::LogCapture log;
    std::shared_ptr<vpn::SimulatedBackend> m_backend;
    std::shared_ptr<ui::Window> window;
    std::shared_ptr<HomeZavroViewController> screen;
    std::shared_ptr<ui::NavigationController> navigation;

private:
    struct Answers {
        std::mutex mutex;
        std::map<std::string, test_support::CannedAnswer> byPath;

        test_support::CannedAnswer answerFor(const std::string& path)
        {
            std::lock_guard lock(mutex);
            auto found = byPath.find(path);
            return found == byPath.end() ? test_support::CannedAnswer { 200, "application/json", R"({"code":200,"msg":"成功"})" }
                                         : found->second;
        }
    };

    std::shared_ptr<Answers> m_answers { std::make_shared<Answers>() };
    std::shared_ptr<ScriptedReachability::Channel> m_reachability { std::make_shared<ScriptedReachability::Channel>() };
    std::filesystem::path m_defaultsFile { std::filesystem::temp_directory_path()
        / ("zavro-home-defaults-" + std::to_string(getpid()) + ".json") };
};

}
