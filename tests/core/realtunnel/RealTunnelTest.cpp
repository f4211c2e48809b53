#include "core/tunnel/ZavroAcceManager.h"
#include "platform/foundation/AtomicFile.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/keychain/Keychain.h"
#include "platform/vpn/Manager.h"
#include "platform/vpn/StrongSwanBackend.h"
#include "platform/vpn/ViciConnection.h"
#include "support/IpsecLab.h"
#include "support/LogCapture.h"
#include "support/TemporaryDirectory.h"
#include "support/TunnelProbe.h"

#include <gtest/gtest.h>

#include <condition_variable>
#include <iostream>
#include <thread>

namespace {

using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

// Every wait is bounded; these are far above what a healthy run needs (tens of milliseconds).
constexpr auto kReportWait = std::chrono::seconds(20);
// Dead-peer detection stays lenient: on a loaded machine a late answer is not a dead peer.
constexpr vpn::StrongSwanTimings kTimings { .deadPeerDelay = std::chrono::seconds(5), .deadPeerTimeout = std::chrono::seconds(30) };
// A peer that vanished without a word is found by dead-peer detection, set shorter there.
constexpr vpn::StrongSwanTimings kDeadPeerTimings { .deadPeerDelay = std::chrono::seconds(2), .deadPeerTimeout = std::chrono::seconds(10) };
constexpr auto kDeadPeerWait = std::chrono::seconds(30);
// Rekeys and re-authentications every few seconds, so one short run holds several of each.
constexpr vpn::StrongSwanTimings kRekeyingTimings { .deadPeerDelay = kTimings.deadPeerDelay,
    .deadPeerTimeout = kTimings.deadPeerTimeout,
    .childRekey = std::chrono::seconds(2),
    .ikeReauthentication = std::chrono::seconds(5) };
constexpr auto kRekeyWait = std::chrono::seconds(40);
// Traffic is probed this often; a pause longer than kLongestPause is no re-installation of
// the virtual address but a tunnel that stopped carrying.
constexpr auto kProbeInterval = milliseconds(20);
constexpr auto kLongestPause = std::chrono::seconds(5);
constexpr int kLogTailLines = 80;

struct Report {
    int status; // -1: the start failed
    Clock::time_point at;
};

class WaitingDelegate final : public ZavroAcceManagerDelegate {
public:
    void statusZavroDidChanged(ZavroAcceManager&, int status) override { add(status); }
    void statusZavroStartFail(ZavroAcceManager&) override { add(-1); }

    // The first report of `status` after the `from`-th one, or nothing when none came in time.
    std::optional<Report> waitFor(int status, std::size_t from, Clock::duration limit)
    {
        std::unique_lock lock(m_mutex);
        std::optional<Report> found;
        m_changed.wait_for(lock, limit, [&] {
            for (std::size_t i = from; i < m_reports.size(); ++i) {
                if (m_reports[i].status == status) {
                    found = m_reports[i];
                    return true;
                }
            }
            return false;
        });
        return found;
    }
    std::vector<int> statusesSince(std::size_t from)
    {
        std::lock_guard lock(m_mutex);
        std::vector<int> statuses;
        for (std::size_t i = from; i < m_reports.size(); ++i)
            statuses.push_back(m_reports[i].status);
        return statuses;
    }
    std::size_t count()
    {
        std::lock_guard lock(m_mutex);
        return m_reports.size();
    }

private:
    void add(int status)
    {
        {
            std::lock_guard lock(m_mutex);
            m_reports.push_back({ status, Clock::now() });
        }
        m_changed.notify_all();
    }

    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::vector<Report> m_reports;
};

class RealTunnelTest : public testing::Test {
protected:
    void SetUp() override
    {
        if (auto missing = test_support::IpsecLab::missingPrerequisite())
            GTEST_SKIP() << "the real-tunnel test needs " << *missing;
        m_lab.emplace(m_directory / "lab");
        ASSERT_TRUE(m_lab->started()) << "scripts/ipsec-lab.sh start failed";
        m_backend = makeBackend(timings());
        vpn::Manager::shared().setBackend(m_backend);
        foundation::NotificationCenter::defaultCenter().removeAllObserversForTesting();
        m_manager.addZavroVPNStatusNotif();
        m_manager.setDelegate(m_delegate);
    }

    void TearDown() override
    {
        if (!m_lab)
            return;
        std::cout << "reports the delegate received: " << testing::PrintToString(m_delegate->statusesSince(0)) << "\n";
        if (HasFailure())
            printDaemonLogTails();
        m_manager.setDelegate({});
        foundation::NotificationCenter::defaultCenter().removeAllObserversForTesting();
        checkNoSecretLeaked();
    }

    virtual vpn::StrongSwanTimings timings() const { return kTimings; }

    // So that a failure explains itself: what both daemons did last.
    void printDaemonLogTails() const
    {
        for (const char* daemon : { "client", "server" }) {
            auto log = foundation::readWholeFile(m_lab->folder() / (std::string(daemon) + ".log")).value_or("");
            auto start = log.size();
            for (int lines = 0; start > 0 && lines <= kLogTailLines; --start)
                lines += log[start - 1] == '\n';
            std::cout << "---- the last lines of the " << daemon << " daemon's log\n" << log.substr(start) << "----\n";
        }
    }

    std::shared_ptr<vpn::StrongSwanBackend> makeBackend(const vpn::StrongSwanTimings& timings) const
    {
        return std::make_shared<vpn::StrongSwanBackend>(m_lab->env("client_vici"),
            vpn::ConfigurationFile(m_directory / "vpn-configuration.json"), keychain::Keychain::shared(), timings);
    }

    // Stops the tunnel through the manager: its own report 1 at once, then the daemon's.
    void stopAndWaitForTheTunnelDown()
    {
        auto before = m_delegate->count();
        m_manager.stopZavroConnect();
        ASSERT_TRUE(m_delegate->waitFor(1, before, kReportWait));
        EXPECT_TRUE(m_delegate->waitFor(1, before + 1, kReportWait)) << "the tunnel never went down";
        EXPECT_FALSE(m_lab->pingThroughTunnel()) << "traffic still flows after the stop";
    }

    void connect(const std::string& password)
    {
        m_manager.connectZavroWithAddress(m_lab->line("server_ip"), m_lab->line("psk"), password, m_lab->line("username"));
    }

    // Connects with the right credentials; returns how long from the call to the report 3.
    milliseconds connectAndWait()
    {
        auto before = m_delegate->count();
        auto start = Clock::now();
        connect(m_lab->line("password"));
        auto connected = m_delegate->waitFor(3, before, kReportWait);
        EXPECT_TRUE(connected) << "reports: " << testing::PrintToString(m_delegate->statusesSince(before));
        return connected ? std::chrono::duration_cast<milliseconds>(connected->at - start) : milliseconds(-1);
    }

    void checkNoSecretLeaked()
    {
        std::vector<std::string> secrets = { m_lab->line("psk"), m_lab->line("password") };
        auto carries = [&](const std::string& text) {
            return std::any_of(secrets.begin(), secrets.end(), [&](const std::string& secret) { return !secret.empty() && text.find(secret) != std::string::npos; });
        };
        for (const auto& line : m_log.lines())
            EXPECT_FALSE(carries(line)) << "a log line carries a secret";
        EXPECT_FALSE(carries(foundation::readWholeFile(m_lab->folder() / "client.log").value_or("")))
            << "the client daemon's log carries a secret";
        EXPECT_FALSE(carries(foundation::readWholeFile(m_directory / "vpn-configuration.json").value_or("")))
            << "the saved configuration carries a secret";
        for (const auto& entry : std::filesystem::directory_iterator("/proc")) {
            auto cmdline = foundation::readWholeFile(entry.path() / "cmdline");
            EXPECT_FALSE(cmdline && carries(*cmdline)) << "the arguments of " << entry.path() << " carry a secret";
        }
    }

    test_support::TemporaryDirectory m_directory;
    test_support::LogCapture m_log;
    std::optional<test_support::IpsecLab> m_lab;
    std::shared_ptr<vpn::StrongSwanBackend> m_backend;
    ZavroAcceManager& m_manager { ZavroAcceManager::shareInstance() };
    std::shared_ptr<WaitingDelegate> m_delegate { std::make_shared<WaitingDelegate>() };
};

TEST_F(RealTunnelTest, ConnectCarriesTrafficAndStopDisconnects)
{
    EXPECT_FALSE(m_lab->pingThroughTunnel()) << "the address behind the responder answers without a tunnel";
    auto toConnected = connectAndWait();
    EXPECT_TRUE(m_manager.isZavroConnected());
    EXPECT_TRUE(m_lab->pingThroughTunnel()) << "no answer through the tunnel";
    // The daemon's own listings, asked as the end-to-end tests ask them, see what is loaded.
    EXPECT_EQ(m_lab->clientHoldsConnection(vpn::StrongSwanBackend::kConnectionName), true);
    EXPECT_EQ(m_lab->clientHoldsSa(vpn::StrongSwanBackend::kConnectionName), true);
    // While the tunnel is up as well as after it.
    checkNoSecretLeaked();

    auto before = m_delegate->count();
    auto start = Clock::now();
    m_manager.stopZavroConnect();
    auto stopped = m_delegate->waitFor(1, before, kReportWait);
    ASSERT_TRUE(stopped);
    // The manager reports 1 at once; the daemon's own down event follows.
    auto down = m_delegate->waitFor(1, before + 1, kReportWait);
    ASSERT_TRUE(down) << "the tunnel never went down";
    EXPECT_FALSE(m_lab->pingThroughTunnel()) << "traffic still flows after the stop";
    EXPECT_EQ(m_lab->clientHoldsConnection(vpn::StrongSwanBackend::kConnectionName), false);
    EXPECT_EQ(m_lab->clientHoldsSa(vpn::StrongSwanBackend::kConnectionName), false);
    std::cout << "initiate to report 3: " << toConnected.count() << " ms; stop to report 1: "
              << std::chrono::duration_cast<milliseconds>(stopped->at - start).count() << " ms (tunnel down after "
              << std::chrono::duration_cast<milliseconds>(down->at - start).count() << " ms)\n";
}

TEST_F(RealTunnelTest, WrongPasswordNeverConnects)
{
    auto before = m_delegate->count();
    connect("not-" + m_lab->line("password"));
    EXPECT_TRUE(m_delegate->waitFor(1, before, kReportWait)) << "no report 1 after a refused password";
    auto statuses = m_delegate->statusesSince(before);
    EXPECT_EQ(std::count(statuses.begin(), statuses.end(), 3), 0) << testing::PrintToString(statuses);
    EXPECT_FALSE(m_manager.isZavroConnected());
    EXPECT_FALSE(m_lab->pingThroughTunnel());
}

class DeadPeerTest : public RealTunnelTest {
protected:
    vpn::StrongSwanTimings timings() const override { return kDeadPeerTimings; }
};

TEST_F(DeadPeerTest, ResponderGoingAwayDisconnects)
{
    connectAndWait();
    auto before = m_delegate->count();
    ASSERT_TRUE(m_lab->killResponder());
    EXPECT_TRUE(m_delegate->waitFor(1, before, kDeadPeerWait)) << "the vanished responder went unnoticed";
    EXPECT_FALSE(m_manager.isZavroConnected());
}

class RekeyingTunnelTest : public RealTunnelTest {
protected:
    vpn::StrongSwanTimings timings() const override { return kRekeyingTimings; }
};

// A rekey keeps the tunnel up, and so does IKEv1's re-authentication, although the old IKE SA
// goes down with an event of its own: no report reaches the screen. Traffic may pause while
// the daemon installs the virtual address again for the new IKE SA, longer on a busy machine,
// but never for as long as a tunnel that went down.
TEST_F(RekeyingTunnelTest, RekeysAndReauthenticationKeepTheTunnelConnectedWithoutAReport)
{
    connectAndWait();
    auto childSas = [&] { return m_lab->clientLogCount("] CHILD_SA zavro{"); };
    auto reauthenticated = [&] { return m_lab->clientLogCount("deleting IKE_SA zavro[1]") > 0; };
    std::vector<vpn::Status> statuses;
    test_support::TunnelProbe probe(*m_lab, kProbeInterval);
    // Two rekeys and a re-authentication, then one more rekey: time enough for the backend
    // to have heard the old IKE SA's down event and asked the daemon.
    std::optional<std::size_t> childSasAtReauthentication;
    for (auto until = Clock::now() + kRekeyWait; Clock::now() < until;) {
        if (!childSasAtReauthentication && reauthenticated())
            childSasAtReauthentication = childSas();
        if (childSasAtReauthentication && childSas() > std::max<std::size_t>(*childSasAtReauthentication, 3))
            break;
        statuses.push_back(m_backend->status());
        std::this_thread::sleep_for(kProbeInterval);
    }
    auto outages = probe.stop(kProbeInterval * 4);
    std::cout << "child SAs established: " << childSas() << ", IKE SAs re-authenticated: "
              << m_lab->clientLogCount("deleting IKE_SA zavro[") << ", echo answers: " << probe.answers()
              << ", traffic stopped: " << test_support::TunnelProbe::describe(outages) << "\n";
    ASSERT_TRUE(childSasAtReauthentication) << "no re-authentication in the run";
    ASSERT_GE(childSas(), 4u) << "fewer rekeys than the run needs";
    EXPECT_GT(probe.answers(), 0u);
    EXPECT_TRUE(outages.empty() || outages.front().length <= kLongestPause)
        << "traffic stopped for " << outages.front().length.count() << " ms";
    EXPECT_EQ(std::count(statuses.begin(), statuses.end(), vpn::Status::Connected), static_cast<long>(statuses.size()))
        << testing::PrintToString(statuses);
    EXPECT_EQ(m_backend->status(), vpn::Status::Connected);
    EXPECT_EQ(m_delegate->statusesSince(0), std::vector<int> { 3 });
    EXPECT_TRUE(m_manager.isZavroConnected());

    stopAndWaitForTheTunnelDown();
    EXPECT_EQ(m_backend->status(), vpn::Status::Disconnected);
}

// A new process finds the tunnel the last one left up, and can take it down.
TEST_F(RealTunnelTest, RelaunchFindsTheTunnelUpAndStopsIt)
{
    connectAndWait();
    auto relaunched = makeBackend(kTimings);
    EXPECT_EQ(relaunched->status(), vpn::Status::Connected);
    m_backend.reset();
    vpn::Manager::shared().setBackend(relaunched);
    EXPECT_TRUE(m_manager.isZavroConnected());
    EXPECT_TRUE(m_lab->pingThroughTunnel());

    stopAndWaitForTheTunnelDown();
    EXPECT_FALSE(m_manager.isZavroConnected());
}

// What a process killed mid-start leaves in the daemon (its connection and both secrets, no
// tunnel) goes when the next one starts.
TEST_F(RealTunnelTest, ANewProcessUnloadsWhatAnEarlierOneLeftWithNoTunnelUp)
{
    auto opened = vpn::ViciConnection::open(m_lab->env("client_vici"), Clock::now() + kReportWait);
    ASSERT_TRUE(std::holds_alternative<vpn::ViciConnection>(opened)) << std::get<vpn::ViciError>(opened).reason;
    auto& daemon = std::get<vpn::ViciConnection>(opened);
    const std::string name = vpn::StrongSwanBackend::kConnectionName;
    vpn::ViciSection connection;
    auto& ike = connection.add(name);
    ike.set("version", "1").setList("remote_addrs", { m_lab->line("server_ip") });
    ike.add("local").set("auth", "psk");
    ike.add("remote").set("auth", "psk");
    vpn::ViciSection psk, xauth;
    psk.set("type", "IKE").set("id", name + "-psk").set("data", m_lab->line("psk")).setList("owners", { m_lab->line("server_ip") });
    xauth.set("type", "XAUTH").set("id", name + "-xauth").set("data", m_lab->line("password")).setList("owners", { m_lab->line("username") });
    for (auto& [command, arguments] : { std::pair { "load-conn", connection }, std::pair { "load-shared", psk }, std::pair { "load-shared", xauth } }) {
        auto answer = daemon.request(command, arguments, Clock::now() + kReportWait);
        ASSERT_TRUE(std::holds_alternative<vpn::ViciSection>(answer)) << command;
        auto* success = std::get<vpn::ViciSection>(answer).value("success");
        ASSERT_TRUE(success && *success == "yes") << command;
    }
    auto secretsHeld = [&] {
        auto answer = daemon.request("get-shared", {}, Clock::now() + kReportWait);
        auto* keys = std::holds_alternative<vpn::ViciSection>(answer) ? std::get<vpn::ViciSection>(answer).list("keys") : nullptr;
        return keys ? std::optional(keys->size()) : std::nullopt;
    };
    ASSERT_EQ(m_lab->clientHoldsConnection(name), true);
    ASSERT_EQ(secretsHeld(), 2u);

    auto relaunched = makeBackend(kTimings);
    EXPECT_EQ(m_lab->clientHoldsConnection(name), false);
    EXPECT_EQ(secretsHeld(), 0u);
}

}
