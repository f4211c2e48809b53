#include "FakeViciServer.h"
#include "VpnFixture.h"

#include "platform/foundation/AtomicFile.h"
#include "platform/vpn/StrongSwanBackend.h"
#include "support/LogCapture.h"
#include "support/StatusLog.h"

#include <cstring>
#include <sys/socket.h>
#include <sys/un.h>

namespace vpn_test {

namespace {

using namespace std::string_literals;
using vpn::Status;
using Reports = std::vector<Status>;

// Short enough that a silent daemon costs the test a fraction of a second.
constexpr vpn::StrongSwanTimings kTimings { .command = std::chrono::milliseconds(300), .negotiation = std::chrono::milliseconds(100) };

class StrongSwanBackendTest : public VpnFixture {
protected:
    StrongSwanBackendTest() { m_strongSwan->setStatusHandler([this](Status status) { m_statuses.add(status); }); }

    ~StrongSwanBackendTest() override
    {
        for (const auto& line : m_log.lines())
            EXPECT_EQ(line.find("secret of"), std::string::npos) << "a log line carries a secret: " << line;
    }

    void saveStartable() { ASSERT_FALSE(m_strongSwan->save(startableConfiguration())); }

    void connect()
    {
        saveStartable();
        ASSERT_FALSE(m_strongSwan->startTunnel());
        m_dispatch.runUntilIdle();
        ASSERT_EQ(m_strongSwan->status(), Status::Connected);
        ASSERT_TRUE(m_server.waitForRegistration("child-rekey"));
        m_statuses.take();
    }

    const FakeRequest* lastRequest(const std::string& command) const
    {
        m_requests = m_server.requests();
        for (auto request = m_requests.rbegin(); request != m_requests.rend(); ++request) {
            if (request->command == command)
                return &*request;
        }
        return nullptr;
    }

    test_support::LogCapture m_log;
    test_support::StatusLog<Status> m_statuses;
    FakeViciServer m_server { m_directory / "charon.vici" };
    std::shared_ptr<vpn::StrongSwanBackend> m_strongSwan {
        std::make_shared<vpn::StrongSwanBackend>(m_server.path(), m_file, m_keychain, kTimings)
    };
    mutable std::vector<FakeRequest> m_requests;
};

TEST_F(StrongSwanBackendTest, StartLoadsTheConnectionAndBothSecretsThenNegotiates)
{
    saveStartable();
    ASSERT_FALSE(m_strongSwan->startTunnel());
    EXPECT_EQ(m_server.commands(), (std::vector<std::string> { "load-conn", "load-shared", "load-shared" }));
    EXPECT_EQ(m_strongSwan->status(), Status::Connecting);

    auto* load = lastRequest("load-conn");
    ASSERT_TRUE(load);
    auto* ike = load->arguments.section("zavro");
    ASSERT_TRUE(ike);
    EXPECT_EQ(*ike->value("version"), "1");
    EXPECT_EQ(*ike->list("remote_addrs"), std::vector<std::string> { "192.0.2.10" });
    EXPECT_EQ(*ike->list("vips"), std::vector<std::string> { "0.0.0.0" });
    EXPECT_EQ(*ike->section("local")->value("auth"), "psk");
    EXPECT_EQ(*ike->section("local-xauth")->value("auth"), "xauth");
    EXPECT_EQ(*ike->section("local-xauth")->value("xauth_id"), "user");
    EXPECT_EQ(*ike->section("remote")->value("auth"), "psk");
    EXPECT_EQ(*ike->section("children")->section("zavro")->list("remote_ts"), std::vector<std::string> { "0.0.0.0/0" });

    auto requests = m_server.requests();
    EXPECT_EQ(*requests[1].arguments.value("type"), "IKE");
    EXPECT_EQ(*requests[1].arguments.value("data"), "secret of psk");
    EXPECT_EQ(*requests[1].arguments.list("owners"), std::vector<std::string> { "192.0.2.10" });
    EXPECT_EQ(*requests[2].arguments.value("type"), "XAUTH");
    EXPECT_EQ(*requests[2].arguments.value("data"), "secret of pw");
    EXPECT_EQ(*requests[2].arguments.list("owners"), std::vector<std::string> { "user" });

    m_dispatch.runUntilIdle();
    auto* initiate = lastRequest("initiate");
    ASSERT_TRUE(initiate);
    EXPECT_EQ(*initiate->arguments.value("child"), "zavro");
    EXPECT_EQ(*initiate->arguments.value("ike"), "zavro");
    EXPECT_EQ(*initiate->arguments.value("timeout"), "100");
    EXPECT_EQ(m_statuses.take(), (Reports { Status::Connecting, Status::Connected }));
    EXPECT_EQ(foundation::readWholeFile(m_file.path()).value_or("").find("secret of"), std::string::npos)
        << "the saved configuration carries a secret";
}

TEST_F(StrongSwanBackendTest, NothingSavedCannotStartAndAsksTheDaemonNothing)
{
    auto error = m_strongSwan->startTunnel();
    ASSERT_TRUE(error);
    EXPECT_EQ(error->code, vpn::ErrorCode::ConfigurationInvalid);
    EXPECT_TRUE(m_server.requests().empty());
}

struct FailedNegotiation {
    const char* name;
    FakeAnswer answer;
};

void PrintTo(const FailedNegotiation& param, std::ostream* out)
{
    *out << param.name;
}

class StrongSwanFailedNegotiation : public StrongSwanBackendTest, public testing::WithParamInterface<FailedNegotiation> { };

// However the negotiation fails, the attempt is terminated and the tunnel ends down, never up.
TEST_P(StrongSwanFailedNegotiation, TerminatesTheAttemptAndEndsDisconnected)
{
    m_server.setAnswer("initiate", GetParam().answer);
    saveStartable();
    ASSERT_FALSE(m_strongSwan->startTunnel());
    m_dispatch.runUntilIdle();
    EXPECT_EQ(m_server.commands().back(), "terminate");
    EXPECT_EQ(*lastRequest("terminate")->arguments.value("ike"), "zavro");
    EXPECT_EQ(m_statuses.take(), (Reports { Status::Connecting, Status::Disconnected }));
}

INSTANTIATE_TEST_SUITE_P(Table, StrongSwanFailedNegotiation,
    testing::Values(FailedNegotiation { "PeerRefusesThePassword", FakeAnswer::failure("establishing CHILD_SA 'zavro' failed") },
        FailedNegotiation { "DaemonStopsWaiting", FakeAnswer::failure("timeout") },
        FailedNegotiation { "DaemonNeverAnswers", FakeAnswer::silence() },
        FailedNegotiation { "DaemonHangsUp", FakeAnswer::close() },
        FailedNegotiation { "OversizedAnswer", FakeAnswer::rawBytes("\x00\x80\x00\x01\x01"s) },
        FailedNegotiation { "MalformedAnswer", FakeAnswer::rawBytes("\x00\x00\x00\x03\x01\x02\x02"s) }),
    [](const testing::TestParamInfo<FailedNegotiation>& info) { return info.param.name; });

struct FailedStart {
    const char* name;
    const char* command; // answered as below; nullptr: the daemon is not there at all
    FakeAnswer answer;
};

void PrintTo(const FailedStart& param, std::ostream* out)
{
    *out << param.name;
}

class StrongSwanFailedStart : public StrongSwanBackendTest, public testing::WithParamInterface<FailedStart> { };

TEST_P(StrongSwanFailedStart, ReportsAnErrorAndNoStatus)
{
    if (GetParam().command)
        m_server.setAnswer(GetParam().command, GetParam().answer);
    saveStartable();
    auto error = m_strongSwan->startTunnel();
    ASSERT_TRUE(error);
    EXPECT_EQ(error->code, vpn::ErrorCode::ConnectionFailed);
    EXPECT_EQ(m_strongSwan->status(), Status::Disconnected);
    m_dispatch.runUntilIdle();
    EXPECT_TRUE(m_statuses.take().empty());
    EXPECT_FALSE(lastRequest("initiate"));
}

INSTANTIATE_TEST_SUITE_P(Table, StrongSwanFailedStart,
    testing::Values(FailedStart { "ConnectionRefused", "load-conn", FakeAnswer::failure("invalid connection") },
        FailedStart { "SecretRefused", "load-shared", FakeAnswer::failure("loading shared secret failed") },
        FailedStart { "UnknownCommand", "load-conn", FakeAnswer::rawBytes("\x00\x00\x00\x01\x02"s) },
        FailedStart { "DaemonHangsUp", "load-conn", FakeAnswer::close() }),
    [](const testing::TestParamInfo<FailedStart>& info) { return info.param.name; });

TEST_F(StrongSwanBackendTest, NoDaemonAtThePathFailsTheStart)
{
    auto absent = std::make_shared<vpn::StrongSwanBackend>(m_directory / "absent.vici", m_file, m_keychain, kTimings);
    ASSERT_FALSE(absent->save(startableConfiguration()));
    auto error = absent->startTunnel();
    ASSERT_TRUE(error);
    EXPECT_EQ(error->code, vpn::ErrorCode::ConnectionFailed);
    EXPECT_EQ(absent->status(), Status::Disconnected);
}

// A socket file that nobody listens on, as a daemon that crashed leaves behind.
TEST_F(StrongSwanBackendTest, StaleSocketRefusesAndFailsTheStart)
{
    auto path = m_directory / "stale.vici";
    foundation::FileDescriptor stale(::socket(AF_UNIX, SOCK_STREAM, 0));
    sockaddr_un address {};
    address.sun_family = AF_UNIX;
    std::strncpy(address.sun_path, path.c_str(), sizeof address.sun_path - 1);
    ASSERT_EQ(::bind(stale.get(), reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    auto refusing = std::make_shared<vpn::StrongSwanBackend>(path, m_file, m_keychain, kTimings);
    ASSERT_FALSE(refusing->save(startableConfiguration()));
    auto error = refusing->startTunnel();
    ASSERT_TRUE(error);
    EXPECT_NE(error->localizedDescription.find("cannot be reached"), std::string::npos) << error->localizedDescription;
}

TEST_F(StrongSwanBackendTest, DaemonEventsMoveTheStatus)
{
    connect();
    m_server.emit("child-rekey", updownEvent(true));
    ASSERT_TRUE(m_statuses.waitFor(Status::Connected));
    EXPECT_EQ(m_statuses.take(), (Reports { Status::Reasserting, Status::Connected }));

    // Another connection of the same daemon changes nothing here.
    m_server.emit("child-updown", updownEvent(false, "other"));
    m_server.emit("ike-updown", updownEvent(false));
    ASSERT_TRUE(m_statuses.waitFor(Status::Disconnected));
    EXPECT_EQ(m_statuses.take(), (Reports { Status::Disconnected }));

    m_server.emit("child-updown", updownEvent(true));
    ASSERT_TRUE(m_statuses.waitFor(Status::Connected));
    m_server.emit("child-updown", updownEvent(false));
    ASSERT_TRUE(m_statuses.waitFor(Status::Disconnected));
    EXPECT_EQ(m_statuses.take(), (Reports { Status::Connected, Status::Disconnected }));
}

TEST_F(StrongSwanBackendTest, DaemonGoingAwayDisconnectsAndTheNextStartReachesItAgain)
{
    connect();
    m_server.closeConnections();
    ASSERT_TRUE(m_statuses.waitFor(Status::Disconnected));
    EXPECT_EQ(m_statuses.take(), (Reports { Status::Disconnected }));

    ASSERT_FALSE(m_strongSwan->startTunnel());
    m_dispatch.runUntilIdle();
    EXPECT_EQ(m_strongSwan->status(), Status::Connected);
    EXPECT_TRUE(m_server.waitForRegistration("ike-updown"));
}

TEST_F(StrongSwanBackendTest, StopTerminatesAConnectedTunnel)
{
    connect();
    m_strongSwan->stopTunnel();
    EXPECT_EQ(m_strongSwan->status(), Status::Disconnecting);
    m_dispatch.runUntilIdle();
    EXPECT_EQ(m_server.commands().back(), "terminate");
    EXPECT_EQ(m_statuses.take(), (Reports { Status::Disconnecting, Status::Disconnected }));
}

// The stop's termination runs first and leaves the new start alone.
TEST_F(StrongSwanBackendTest, StartRightAfterAStopConnectsAgain)
{
    connect();
    m_strongSwan->stopTunnel();
    ASSERT_FALSE(m_strongSwan->startTunnel());
    m_dispatch.runUntilIdle();
    auto commands = m_server.commands();
    EXPECT_EQ(std::vector<std::string>(commands.end() - 2, commands.end()), (std::vector<std::string> { "terminate", "initiate" }));
    EXPECT_EQ(m_statuses.take(), (Reports { Status::Disconnecting, Status::Connecting, Status::Connected }));
}

TEST_F(StrongSwanBackendTest, StopOfATunnelThatIsNotUpDoesNothing)
{
    saveStartable();
    m_strongSwan->stopTunnel();
    m_dispatch.runUntilIdle();
    EXPECT_TRUE(m_server.requests().empty());
    EXPECT_TRUE(m_statuses.take().empty());
}

}

}
