/*
 * Drives the shared ZavroAcceManager against a simulated VPN backend, a keychain and a
 * configuration file that each test starts without. Queued work runs only when a test calls
 * runUntilIdle or advance on the manual dispatcher, and every backend transition takes kDelay, so
 * a test sees each status one step at a time. A recording delegate keeps each status number it
 * gets and the queue it ran on. The log capture lets tests compare the manager's log lines, and
 * the fixture's destructor fails a test if any line contains the shared secret or the password.
 */
#include "core/tunnel/ZavroAcceManager.h"
#include "platform/dispatch/GlobalQueue.h"
#include "platform/dispatch/MainQueue.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/Settings.h"
#include "platform/keychain/Keychain.h"
#include "platform/vpn/Manager.h"
#include "platform/vpn/SimulatedBackend.h"
#include "support/LogCapture.h"
#include "support/ManualDispatch.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using vpn::Status;

constexpr auto kDelay = std::chrono::seconds(2);
const std::string kPsk = "psk-9f3a-secret";
const std::string kPassword = "pw-71c2-secret";

enum class Thread { Global, Main, Caller };

// The main queue is checked first; a call made directly on the test thread, outside both queues,
// counts as Caller.
Thread currentThread()
{
    if (dispatch::mainQueue().isCurrent())
        return Thread::Main;
    return dispatch::globalQueue().isCurrent() ? Thread::Global : Thread::Caller;
}

struct Report {
    int status; // -1: start failure
    Thread thread;
    bool operator==(const Report&) const = default;
};

// Recorded in place of a status when the start-failure callback runs, so one vector holds both
// kinds of report.
constexpr int kStartFail = -1;

class RecordingDelegate final : public ZavroAcceManagerDelegate {
public:
    void statusZavroDidChanged(ZavroAcceManager&, int status) override { reports.push_back({ status, currentThread() }); }
    void statusZavroStartFail(ZavroAcceManager&) override { reports.push_back({ kStartFail, currentThread() }); }

    std::vector<Report> reports;
};

// Builds a generic-password query with the item name in both byte fields; tests use it for
// "ZavroPsk" and "ZavroPw".
keychain::ItemQuery item(const std::string& name)
{
    return { keychain::ItemClass::GenericPassword, { name.begin(), name.end() }, { name.begin(), name.end() } };
}

// A device on which the application never ran: no keychain items, no VPN configuration.
class ZavroAcceManagerTest : public testing::Test {
protected:
    ZavroAcceManagerTest()
    {
        // Removing both files gives every test a device with no keychain items and no saved
        // configuration, even though the keychain and the manager are shared.
        std::filesystem::remove(keychain::Keychain::shared().file());
        std::filesystem::remove(configurationFile());
        m_backend = std::make_shared<vpn::SimulatedBackend>(vpn::ConfigurationFile(configurationFile()), keychain::Keychain::shared());
        foundation::Bundle::setMainInfo({ { "CFBundleDisplayName", "扎沃加速器" } });
        m_backend->setTransitionDelay(kDelay);
        vpn::Manager::shared().setBackend(m_backend);
        // Observers left by earlier tests are removed before the shared manager registers again,
        // so backend status changes reach it only through this test's registration.
        foundation::NotificationCenter::defaultCenter().removeAllObserversForTesting();
        m_manager.addZavroVPNStatusNotif();
        m_manager.setDelegate(m_delegate);
    }

    ~ZavroAcceManagerTest() override
    {
        foundation::NotificationCenter::defaultCenter().removeAllObserversForTesting();
        // The manager outlives the fixture, so its delegate is cleared before this fixture's
        // recorder is destroyed.
        m_manager.setDelegate({});
        for (const auto& line : m_log.lines())
            EXPECT_TRUE(line.find(kPsk) == std::string::npos && line.find(kPassword) == std::string::npos)
                << "a log line carries a secret";
    }

    // Runs the queued work but does not move the clock, so the backend stays Connecting until a
    // test advances by kDelay.
    void connect()
    {
        m_manager.connectZavroWithAddress("192.0.2.10", kPsk, kPassword, "zavro-user");
        m_dispatch.runUntilIdle();
    }

    void connectFully()
    {
        connect();
        m_dispatch.advance(kDelay);
        // An ASSERT in a void helper ends only the helper; the calling test goes on after a
        // failure here.
        ASSERT_EQ(m_backend->status(), Status::Connected);
    }

    std::vector<std::string> zavroLines() const
    {
        std::vector<std::string> lines;
        for (auto& line : m_log.lines()) {
            if (line.starts_with("Zavro"))
                lines.push_back(line);
        }
        return lines;
    }

    long count(const std::string& line) const
    {
        auto lines = m_log.lines();
        // Counts exact whole-line matches, so a line with extra text after it is not counted.
        return std::count(lines.begin(), lines.end(), line);
    }

    std::vector<int> statuses() const
    {
        std::vector<int> result;
        for (auto& report : m_delegate->reports)
            result.push_back(report.status);
        return result;
    }

    static std::filesystem::path configurationFile() { return foundation::dataDirectory() / "vpn-configuration.json"; }

    vpn::Configuration savedConfiguration() const
    {
        // With nothing saved this is a default configuration; tests that expect no write check
        // that its enabled flag is false.
        return vpn::ConfigurationFile(configurationFile()).read().configuration.value_or(vpn::Configuration {});
    }

    test::ManualDispatch m_dispatch;
    test_support::LogCapture m_log;
    std::shared_ptr<vpn::SimulatedBackend> m_backend;
    ZavroAcceManager& m_manager { ZavroAcceManager::shareInstance() };
    std::shared_ptr<RecordingDelegate> m_delegate { std::make_shared<RecordingDelegate>() };
};

TEST_F(ZavroAcceManagerTest, ShareInstanceIsTheOneInstance)
{
    EXPECT_EQ(&ZavroAcceManager::shareInstance(), &m_manager);
}

TEST_F(ZavroAcceManagerTest, FirstConnectAddsItemsSavesTheConfigurationAndReportsConnected)
{
    connect();
    // On a fresh keychain neither item exists yet, so both delete attempts log an error, while
    // both saves succeed.
    EXPECT_EQ(count("Zavro deleteKeychainValue Error"), 2);
    EXPECT_EQ(count("Zavro saveKeychainValue Error"), 0);
    auto& keychain = keychain::Keychain::shared();
    EXPECT_TRUE(keychain.copyMatchingData(item("ZavroPsk")).value == keychain::Secret::fromText(kPsk));
    EXPECT_TRUE(keychain.copyMatchingData(item("ZavroPw")).value == keychain::Secret::fromText(kPassword));

    auto saved = savedConfiguration();
    ASSERT_TRUE(saved.protocolConfiguration);
    const auto& protocol = *saved.protocolConfiguration;
    EXPECT_EQ(protocol.username, "zavro-user");
    // The configuration points at the keychain items through their persistent references.
    EXPECT_EQ(protocol.sharedSecretReference, keychain.copyMatchingPersistentReference(item("ZavroPsk")).value);
    EXPECT_EQ(protocol.passwordReference, keychain.copyMatchingPersistentReference(item("ZavroPw")).value);
    EXPECT_EQ(protocol.serverAddress, "192.0.2.10");
    EXPECT_EQ(protocol.authenticationMethod, vpn::AuthenticationMethod::SharedSecret);
    EXPECT_TRUE(protocol.useExtendedAuthentication);
    EXPECT_FALSE(protocol.disconnectOnSleep);
    EXPECT_EQ(saved.onDemandRules, std::vector<vpn::OnDemandRule> { vpn::OnDemandRule {} });
    EXPECT_FALSE(saved.onDemandEnabled);
    EXPECT_EQ(saved.localizedDescription, "扎沃加速器");
    EXPECT_TRUE(saved.enabled);

    // Before the clock moves, the backend is still Connecting and no report has been made; after
    // kDelay the delegate gets 3 once, on the global queue.
    EXPECT_EQ(m_backend->status(), Status::Connecting);
    EXPECT_TRUE(m_delegate->reports.empty());
    m_dispatch.advance(kDelay);
    EXPECT_EQ(m_delegate->reports, (std::vector<Report> { { 3, Thread::Global } }));
    EXPECT_TRUE(m_manager.isZavroConnected());

    EXPECT_EQ(zavroLines(), (std::vector<std::string> {
        "Zavro deleteKeychainValue Error", "Zavro deleteKeychainValue Error",
        "Zavro VPN本地配置信息变化", "Zavro 保存配置信息", "Zavro nb连接成功",
        "Zavro VPN状态改变", "Zavro VPN状态改变" }));
}

TEST_F(ZavroAcceManagerTest, LaterConnectReplacesBothItems)
{
    connectFully();
    auto oldReference = keychain::Keychain::shared().copyMatchingPersistentReference(item("ZavroPsk")).value;
    m_manager.stopZavroConnect();
    m_dispatch.advance(kDelay);

    m_manager.connectZavroWithAddress("198.51.100.7", "next-psk", "next-pw", "zavro-user");
    m_dispatch.runUntilIdle();
    m_dispatch.advance(kDelay);

    // The count stays at 2: this time both items exist, so the deletes succeed and only the first
    // connect's errors remain.
    EXPECT_EQ(count("Zavro deleteKeychainValue Error"), 2);
    auto reference = keychain::Keychain::shared().copyMatchingPersistentReference(item("ZavroPsk")).value;
    EXPECT_NE(reference, oldReference);
    EXPECT_EQ(savedConfiguration().protocolConfiguration->sharedSecretReference, reference);
    EXPECT_TRUE(keychain::Keychain::shared().copyMatchingData(item("ZavroPw")).value == keychain::Secret::fromText("next-pw"));
    // 3 from the first connect, 1 at once from the stop, 1 when the backend finishes
    // disconnecting, and 3 for the new connect.
    EXPECT_EQ(statuses(), (std::vector<int> { 3, 1, 1, 3 }));
}

TEST_F(ZavroAcceManagerTest, LoadFailureReportsZeroAndWritesNothing)
{
    m_backend->injectFault(vpn::Fault::LoadFails);
    connect();

    // A load failure ends the connect before any keychain write or save, with a single 0 report
    // and one log line carrying the error.
    EXPECT_EQ(m_delegate->reports, (std::vector<Report> { { 0, Thread::Global } }));
    ASSERT_EQ(zavroLines().size(), 1u);
    EXPECT_TRUE(zavroLines()[0].starts_with("Zavro 加载失败 = ")) << zavroLines()[0];
    EXPECT_FALSE(keychain::Keychain::shared().copyMatchingPersistentReference(item("ZavroPsk")).value);
    EXPECT_FALSE(savedConfiguration().enabled);
}

TEST_F(ZavroAcceManagerTest, SaveFailureReportsZeroAndDoesNotStart)
{
    m_backend->injectFault(vpn::Fault::SaveFails);
    connect();
    m_dispatch.advance(kDelay);

    EXPECT_EQ(m_delegate->reports, (std::vector<Report> { { 0, Thread::Global } }));
    auto lines = zavroLines();
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[2], "Zavro 保存配置信息");
    EXPECT_TRUE(lines[3].starts_with("Zavro 保存配置信息失败: ")) << lines[3];
    // The backend stays Invalid even after kDelay, so no start took place.
    EXPECT_EQ(m_backend->status(), Status::Invalid);
}

TEST_F(ZavroAcceManagerTest, StartFailureReachesTheDelegateSeparately)
{
    m_backend->injectFault(vpn::Fault::StartFails);
    connect();
    m_dispatch.advance(kDelay);

    // A start failure reaches the delegate only through the start-failure callback, recorded as
    // kStartFail, with no status number.
    EXPECT_EQ(m_delegate->reports, (std::vector<Report> { { kStartFail, Thread::Global } }));
    auto lines = zavroLines();
    ASSERT_EQ(lines.size(), 5u);
    EXPECT_EQ(lines[3], "Zavro 保存配置信息");
    EXPECT_EQ(lines[4], "Zavro 使用当前VPN配置启动VPN隧道 失败 The VPN connection could not be started.");
}

TEST_F(ZavroAcceManagerTest, FailedKeychainWriteIsOnlyLoggedAndTheStartThenFails)
{
    // A directory where the keychain file should be makes every keychain write fail; it is removed
    // right after the connect.
    std::filesystem::create_directory(keychain::Keychain::shared().file());
    connect();
    std::filesystem::remove(keychain::Keychain::shared().file());

    EXPECT_EQ(count("Zavro saveKeychainValue Error"), 2);
    EXPECT_EQ(count("Zavro 保存配置信息"), 1);
    // The configuration is still saved once, but with no shared-secret reference, and the start
    // that follows fails.
    EXPECT_FALSE(savedConfiguration().protocolConfiguration->sharedSecretReference);
    EXPECT_EQ(statuses(), std::vector<int> { kStartFail });
}

// A key past the keychain's 64 KiB limit is refused like any failed write: the connect ends
// in a start failure, and the file stays small.
TEST_F(ZavroAcceManagerTest, OversizedKeyFailsTheConnectThroughTheStartFailure)
{
    m_manager.connectZavroWithAddress("192.0.2.10", std::string(64 * 1024 + 1, 'k'), kPassword, "zavro-user");
    m_dispatch.runUntilIdle();

    // Only the oversized shared secret is refused; the password save still succeeds, so one save
    // error is logged.
    EXPECT_EQ(count("Zavro saveKeychainValue Error"), 1);
    EXPECT_FALSE(savedConfiguration().protocolConfiguration->sharedSecretReference);
    EXPECT_EQ(statuses(), std::vector<int> { kStartFail });
    EXPECT_LT(std::filesystem::file_size(keychain::Keychain::shared().file()), 1024u);
}

TEST_F(ZavroAcceManagerTest, StopWhileConnectedReportsOneAtOnceThenAgainFromTheSystem)
{
    connectFully();
    m_delegate->reports.clear();

    m_manager.stopZavroConnect();
    // stopZavroConnect reports 1 synchronously on the calling thread and clears isZavroConnected
    // before the backend has finished disconnecting.
    EXPECT_EQ(m_delegate->reports, (std::vector<Report> { { 1, Thread::Caller } }));
    EXPECT_FALSE(m_manager.isZavroConnected());
    m_dispatch.advance(kDelay);
    EXPECT_EQ(m_delegate->reports, (std::vector<Report> { { 1, Thread::Caller }, { 1, Thread::Global } }));
}

TEST_F(ZavroAcceManagerTest, StopInAnyOtherStatusDoesNothing)
{
    struct Case {
        const char* name;
        std::function<void()> reach;
        Status status;
    };
    std::vector<Case> cases {
        { "never configured", [] {}, Status::Invalid },
        { "connecting", [&] { connect(); }, Status::Connecting },
        { "disconnecting", [&] { connectFully(); m_backend->stopTunnel(); m_dispatch.runUntilIdle(); }, Status::Disconnecting },
        { "disconnected", [&] { connectFully(); m_backend->dropTunnel(); m_dispatch.runUntilIdle(); }, Status::Disconnected },
    };
    // Cases run in order on one fixture, so each reach begins from the state the previous case
    // left; in each case a stop must neither report nor change the status.
    for (const auto& testCase : cases) {
        SCOPED_TRACE(testCase.name);
        testCase.reach();
        ASSERT_EQ(m_backend->status(), testCase.status);
        m_delegate->reports.clear();

        m_manager.stopZavroConnect();
        EXPECT_TRUE(m_delegate->reports.empty());
        EXPECT_EQ(m_backend->status(), testCase.status);
    }
}

TEST_F(ZavroAcceManagerTest, SystemReportingTheConfigurationInvalidReportsZero)
{
    connectFully();
    m_delegate->reports.clear();
    auto before = count("Zavro VPN状态改变");

    m_backend->reportConfigurationInvalid();
    m_dispatch.runUntilIdle();
    // An invalid configuration reported by the system gives one 0 report on the global queue,
    // besides the usual status-change log line.
    EXPECT_EQ(m_delegate->reports, (std::vector<Report> { { 0, Thread::Global } }));
    EXPECT_EQ(count("Zavro VPN状态改变"), before + 1);
}

TEST_F(ZavroAcceManagerTest, TransitionalStatusesProduceOnlyTheLogLine)
{
    struct Case {
        const char* name;
        std::function<void()> prepare;
        std::function<void()> reach;
        Status status;
    };
    std::vector<Case> cases {
        { "connecting", [&] { connectFully(); m_backend->dropTunnel(); }, [&] { m_backend->connectFromOutside(); }, Status::Connecting },
        { "reasserting", [&] { connectFully(); }, [&] { m_backend->reassert(); }, Status::Reasserting },
        { "disconnecting", [&] { connectFully(); }, [&] { m_backend->stopTunnel(); }, Status::Disconnecting },
    };
    for (const auto& testCase : cases) {
        SCOPED_TRACE(testCase.name);
        testCase.prepare();
        m_dispatch.runUntilIdle();
        m_delegate->reports.clear();
        auto before = count("Zavro VPN状态改变");

        testCase.reach();
        m_dispatch.runUntilIdle();
        ASSERT_EQ(m_backend->status(), testCase.status);
        EXPECT_EQ(count("Zavro VPN状态改变"), before + 1);
        EXPECT_TRUE(m_delegate->reports.empty());
        // Lets the transition finish so the next case's prepare starts from a settled backend.
        m_dispatch.advance(kDelay);
    }
}

TEST_F(ZavroAcceManagerTest, TunnelDroppedFromOutsideReportsOne)
{
    connectFully();
    m_backend->dropTunnel();
    m_dispatch.runUntilIdle();
    // Connected gives 3, and a tunnel dropped outside the manager gives 1.
    EXPECT_EQ(statuses(), (std::vector<int> { 3, 1 }));
}

TEST_F(ZavroAcceManagerTest, ConnectWithoutDelegateStillConfiguresAndStarts)
{
    m_manager.setDelegate({});
    connectFully();
    EXPECT_TRUE(savedConfiguration().enabled);
    EXPECT_TRUE(keychain::Keychain::shared().copyMatchingPersistentReference(item("ZavroPw")).value);
    // The recorder was detached in the first line, so it stays empty while configuration and start
    // still happen.
    EXPECT_TRUE(m_delegate->reports.empty());
}

TEST_F(ZavroAcceManagerTest, ReportsToADelegateThatIsGoneAreDropped)
{
    auto transient = std::make_shared<RecordingDelegate>();
    m_manager.setDelegate(transient);
    connect();
    // The delegate's only owner goes before the connect finishes; the manager holds it weakly, so
    // the later report is dropped and the connect still completes.
    transient.reset();
    m_dispatch.advance(kDelay);
    EXPECT_TRUE(m_manager.isZavroConnected());
    EXPECT_TRUE(m_manager.delegate().expired());
}

TEST_F(ZavroAcceManagerTest, BundleWithoutDisplayNameSavesTheConfigurationAsVPN)
{
    foundation::Bundle::setMainInfo({ { "CFBundleShortVersionString", "1.0" } });
    connect();
    // Without CFBundleDisplayName the saved description falls back to "VPN".
    EXPECT_EQ(savedConfiguration().localizedDescription, "VPN");
}

}
