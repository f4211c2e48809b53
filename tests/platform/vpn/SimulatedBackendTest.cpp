/*
 * Tests the simulated backend on the fixture's manual clock. Status changes land in m_reports as
 * they happen, while timed steps (connecting to connected, disconnecting to disconnected, an
 * injected drop) finish only when m_dispatch.advance passes kDelay. The cases cover which saved
 * configurations may start, faults that fail one operation each, events that imitate something
 * outside the app, and a saved configuration read back by a new backend over the same m_file.
 */
#include "VpnFixture.h"
#include "platform/vpn/FaultSetting.h"

#include <functional>

namespace vpn_test {

namespace {

using vpn::ErrorCode;
using vpn::Fault;
using vpn::Status;
using Reports = std::vector<Status>;

class SimulatedBackendTest : public VpnFixture {
protected:
    // save returns an optional error; an empty one means the configuration was written.
    void saveStartable() { ASSERT_FALSE(m_backend->save(startableConfiguration())); }

    void connect()
    {
        saveStartable();
        ASSERT_FALSE(m_backend->startTunnel());
        m_dispatch.advance(kDelay);
        ASSERT_EQ(m_backend->status(), Status::Connected);
        // Brings the tunnel fully up, then clears m_reports so a case sees only its own reports.
        m_reports.clear();
    }
};

TEST_F(SimulatedBackendTest, NothingSavedIsInvalidAndCannotStart)
{
    // With nothing saved the status is Invalid, and a refused start reports nothing.
    EXPECT_EQ(m_backend->status(), Status::Invalid);
    auto error = m_backend->startTunnel();
    ASSERT_TRUE(error);
    EXPECT_EQ(error->code, ErrorCode::ConfigurationInvalid);
    EXPECT_TRUE(m_reports.empty());
}

TEST_F(SimulatedBackendTest, StartGoesConnectingThenConnectedAfterTheDelay)
{
    saveStartable();
    EXPECT_EQ(m_backend->status(), Status::Disconnected);
    EXPECT_TRUE(m_reports.empty());

    ASSERT_FALSE(m_backend->startTunnel());
    EXPECT_EQ(m_reports, Reports { Status::Connecting });
    // One millisecond short of kDelay the tunnel is still connecting; the last millisecond
    // completes it.
    m_dispatch.advance(kDelay - std::chrono::milliseconds(1));
    EXPECT_EQ(m_backend->status(), Status::Connecting);
    m_dispatch.advance(std::chrono::milliseconds(1));
    EXPECT_EQ(m_reports, (Reports { Status::Connecting, Status::Connected }));

    // Starting a tunnel that is up changes nothing.
    EXPECT_FALSE(m_backend->startTunnel());
    // A start on a connected tunnel returns no error and adds no report, so the count stays at
    // two.
    EXPECT_EQ(m_reports.size(), 2u);
}

TEST_F(SimulatedBackendTest, StopGoesDisconnectingThenDisconnected)
{
    connect();
    m_backend->stopTunnel();
    EXPECT_EQ(m_reports, Reports { Status::Disconnecting });
    m_dispatch.advance(kDelay);
    EXPECT_EQ(m_reports, (Reports { Status::Disconnecting, Status::Disconnected }));

    m_backend->stopTunnel();
    EXPECT_EQ(m_reports.size(), 2u);
}

TEST_F(SimulatedBackendTest, StopWhileConnectingCancelsThePendingConnect)
{
    saveStartable();
    ASSERT_FALSE(m_backend->startTunnel());
    m_backend->stopTunnel();
    // Advancing three delays gives a cancelled connect timer every chance to fire; no Connected
    // must appear.
    m_dispatch.advance(kDelay * 3);
    EXPECT_EQ(m_reports, (Reports { Status::Connecting, Status::Disconnecting, Status::Disconnected }));
}

// One refusal row: the name used for the case, the change that spoils a startable setup, and the
// error code expected.
struct Refusal {
    const char* name;
    std::function<void(vpn::Configuration&, keychain::Keychain&)> spoil;
    ErrorCode expected;
};

// Lets gtest print a row by its name rather than as raw bytes.
void PrintTo(const Refusal& param, std::ostream* out)
{
    *out << param.name;
}

class SimulatedBackendRefusalTest : public SimulatedBackendTest, public testing::WithParamInterface<Refusal> { };

TEST_P(SimulatedBackendRefusalTest, StartFailsWithoutAnyReport)
{
    auto configuration = startableConfiguration();
    // The spoiling happens before the save, so start checks the spoiled configuration or keychain.
    GetParam().spoil(configuration, m_keychain);
    ASSERT_FALSE(m_backend->save(configuration));

    auto error = m_backend->startTunnel();
    ASSERT_TRUE(error);
    EXPECT_EQ(error->code, GetParam().expected);
    // Shows that no report arrives later either.
    m_dispatch.advance(kDelay);
    EXPECT_TRUE(m_reports.empty());
    EXPECT_NE(m_backend->status(), Status::Connected);
}

// PasswordItemDeleted leaves the configuration intact and removes only the keychain item named
// "pw"; start still refuses it.
INSTANTIATE_TEST_SUITE_P(Refusals, SimulatedBackendRefusalTest,
    testing::Values(
        Refusal { "NotEnabled", [](auto& c, auto&) { c.enabled = false; }, ErrorCode::ConfigurationInvalid },
        Refusal { "NoProtocol", [](auto& c, auto&) { c.protocolConfiguration.reset(); }, ErrorCode::ConfigurationInvalid },
        Refusal { "NoServer", [](auto& c, auto&) { c.protocolConfiguration->serverAddress = ""; }, ErrorCode::ConfigurationInvalid },
        Refusal { "NoSharedSecretReference", [](auto& c, auto&) { c.protocolConfiguration->sharedSecretReference.reset(); }, ErrorCode::ConfigurationInvalid },
        Refusal { "PasswordItemDeleted", [](auto&, auto& k) { k.deleteItem(itemNamed("pw")); }, ErrorCode::ConfigurationInvalid }),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SimulatedBackendTest, DisabledConfigurationOfAnEarlierSaveCannotStart)
{
    saveStartable();
    auto disabled = startableConfiguration();
    disabled.enabled = false;
    // Unlike the NotEnabled row, an enabled save came first, which changes the code to
    // ConfigurationDisabled.
    ASSERT_FALSE(m_backend->save(disabled));

    auto error = m_backend->startTunnel();
    ASSERT_TRUE(error);
    EXPECT_EQ(error->code, ErrorCode::ConfigurationDisabled);
}

TEST_F(SimulatedBackendTest, InjectedFaultsFailTheirOperationOnce)
{
    m_backend->injectFault(Fault::SaveFails);
    auto saveError = m_backend->save(startableConfiguration());
    ASSERT_TRUE(saveError);
    EXPECT_EQ(saveError->code, ErrorCode::ConfigurationReadWriteFailed);
    // The failed save wrote nothing, and the next save goes through.
    EXPECT_FALSE(m_file.read().configuration);
    saveStartable();

    m_backend->injectFault(Fault::LoadFails);
    EXPECT_TRUE(m_backend->load().error);
    // Only the first load fails; the second returns the saved configuration.
    EXPECT_TRUE(m_backend->load().configuration);

    m_backend->injectFault(Fault::StartFails);
    auto startError = m_backend->startTunnel();
    ASSERT_TRUE(startError);
    EXPECT_EQ(startError->code, ErrorCode::ConnectionFailed);
    // A failed start leaves the tunnel Disconnected, and the next start succeeds.
    EXPECT_EQ(m_backend->status(), Status::Disconnected);
    EXPECT_FALSE(m_backend->startTunnel());
}

TEST_F(SimulatedBackendTest, EventsFromOutside)
{
    connect();
    m_backend->reassert();
    m_dispatch.advance(kDelay);
    m_backend->dropTunnel();
    m_backend->connectFromOutside();
    m_dispatch.advance(kDelay);
    // Reassert and connectFromOutside take kDelay to reach Connected; dropTunnel reports
    // Disconnected at once.
    EXPECT_EQ(m_reports, (Reports { Status::Reasserting, Status::Connected, Status::Disconnected, Status::Connecting, Status::Connected }));
}

TEST_F(SimulatedBackendTest, InjectedDropTakesTheNextTunnelDownOnceAfterTheDelay)
{
    m_backend->injectFault(Fault::DropsOnceConnected);
    // The fault is set before connect, so the drop hits the tunnel connect brings up, one delay
    // after it connected.
    connect();
    m_dispatch.advance(kDelay);
    EXPECT_EQ(m_backend->status(), Status::Disconnected);

    ASSERT_FALSE(m_backend->startTunnel());
    m_dispatch.advance(kDelay * 3);
    EXPECT_EQ(m_backend->status(), Status::Connected);
    // The second tunnel outlives three delays: the drop happened once.
    EXPECT_EQ(m_reports, (Reports { Status::Disconnected, Status::Connecting, Status::Connected }));
}

TEST(FaultSetting, NamesFaultsSeparatedByCommas)
{
    using vpn::faultsFromSetting;
    EXPECT_EQ(faultsFromSetting(""), std::vector<Fault> {});
    EXPECT_EQ(faultsFromSetting("load,save,start,drop,start"),
        (std::vector<Fault> { Fault::LoadFails, Fault::SaveFails, Fault::StartFails, Fault::DropsOnceConnected, Fault::StartFails }));
    // Repeats keep their place in order, but an empty item or an unknown name rejects the whole
    // setting.
    EXPECT_EQ(faultsFromSetting("load,,save"), std::nullopt);
    EXPECT_EQ(faultsFromSetting("crash"), std::nullopt);
}

TEST_F(SimulatedBackendTest, ReportedInvalidStaysSoUntilTheNextSave)
{
    connect();
    m_backend->reportConfigurationInvalid();
    EXPECT_EQ(m_reports, Reports { Status::Invalid });
    EXPECT_TRUE(m_backend->startTunnel());
    // While the configuration is Invalid, start fails and an outside connect changes nothing.
    m_backend->connectFromOutside();
    EXPECT_EQ(m_backend->status(), Status::Invalid);

    saveStartable();
    // A new save clears Invalid back to Disconnected.
    EXPECT_EQ(m_backend->status(), Status::Disconnected);
    EXPECT_FALSE(m_backend->startTunnel());
}

TEST_F(SimulatedBackendTest, SavedConfigurationSurvivesARestart)
{
    auto configuration = startableConfiguration();
    ASSERT_FALSE(m_backend->save(configuration));

    // The new backend reads the same m_file, so it starts Disconnected rather than Invalid.
    auto restarted = makeBackend();
    EXPECT_EQ(restarted->status(), Status::Disconnected);
    EXPECT_TRUE(restarted->load().configuration == configuration);
    EXPECT_FALSE(restarted->startTunnel());
}

}

}
