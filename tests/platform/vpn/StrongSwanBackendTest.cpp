#include "FakeViciServer.h"
#include "VpnFixture.h"

#include "platform/foundation/AtomicFile.h"
#include "platform/vpn/StrongSwanBackend.h"
#include "support/LogCapture.h"
#include "support/StatusLog.h"

#include <algorithm>
#include <cstring>
#include <future>
#include <random>
#include <thread>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

namespace vpn_test {

namespace {

using namespace std::string_literals;
using vpn::Status;
using Reports = std::vector<Status>;
using Commands = std::vector<std::string>;

// The command deadline only bounds a hang: a healthy exchange with the fake, however loaded the
// machine, stays far below it, and a daemon that never answers costs a case that much. The
// negotiation time is only passed on to the fake.
constexpr vpn::StrongSwanTimings kTimings { .command = std::chrono::seconds(5), .negotiation = std::chrono::milliseconds(100) };
// Deadlines far beyond the test, so only the fake's release ends a wait for the daemon.
constexpr vpn::StrongSwanTimings kPatientTimings { .command = std::chrono::seconds(60),
    .negotiation = std::chrono::seconds(60),
    .quit = std::chrono::seconds(60) };
const Commands kUnloads = { "unload-conn", "unload-shared", "unload-shared" };

// The commands that change what the daemon holds, without the reads of its state.
Commands changes(const std::vector<FakeRequest>& requests)
{
    const Commands reads = { "list-sas", "get-conns", "get-shared" };
    Commands commands;
    for (const auto& request : requests) {
        if (std::ranges::count(reads, request.command) == 0)
            commands.push_back(request.command);
    }
    return commands;
}

Commands tail(const Commands& commands, std::size_t count)
{
    return { commands.end() - static_cast<long>(std::min(count, commands.size())), commands.end() };
}

// What the daemon lists while a start of an earlier process is still negotiating.
std::vector<vpn::ViciSection> negotiatingSa()
{
    std::vector<vpn::ViciSection> listed(1);
    listed[0].add("zavro").set("uniqueid", "1").set("state", "CONNECTING");
    return listed;
}

sockaddr_un addressOf(const std::filesystem::path& path)
{
    sockaddr_un address {};
    address.sun_family = AF_UNIX;
    std::strncpy(address.sun_path, path.c_str(), sizeof address.sun_path - 1);
    return address;
}

// A socket bound at `path` that nobody listens on yet; invalid when it cannot be bound.
foundation::FileDescriptor boundSocket(const std::filesystem::path& path)
{
    foundation::FileDescriptor socket(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0));
    auto address = addressOf(path);
    if (::bind(socket.get(), reinterpret_cast<sockaddr*>(&address), sizeof address) != 0)
        return {};
    return socket;
}

// A socket bound at `path` whose peer credentials, taken at listen(), are another user's.
foundation::FileDescriptor listeningAsAnotherUser(const std::filesystem::path& path)
{
    auto listener = boundSocket(path);
    if (!listener.valid())
        return {};
    pid_t child = ::fork();
    if (child == 0) {
        constexpr uid_t nobody = 65534;
        _exit(::setresgid(nobody, nobody, nobody) == 0 && ::setresuid(nobody, nobody, nobody) == 0 && ::listen(listener.get(), 8) == 0 ? 0 : 1);
    }
    int status = 1;
    if (child < 0 || ::waitpid(child, &status, 0) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return {};
    return listener;
}

class StrongSwanBackendTest : public VpnFiles {
protected:
    ~StrongSwanBackendTest() override
    {
        for (const auto& line : m_log.lines())
            EXPECT_EQ(line.find("secret of"), std::string::npos) << "a log line carries a secret: " << line;
    }

    std::shared_ptr<vpn::StrongSwanBackend> makeStrongSwan(const std::filesystem::path& socket, vpn::StrongSwanTimings timings = kTimings)
    {
        auto backend = std::make_shared<vpn::StrongSwanBackend>(socket, m_file, m_keychain, timings);
        backend->setStatusHandler([this](Status status) { m_statuses.add(status); });
        return backend;
    }

    void saveStartable() { ASSERT_FALSE(m_strongSwan->save(startableConfiguration())); }

    void connect()
    {
        saveStartable();
        ASSERT_FALSE(m_strongSwan->startTunnel());
        ASSERT_TRUE(m_statuses.waitFor(Status::Connected));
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
    std::shared_ptr<vpn::StrongSwanBackend> m_strongSwan { makeStrongSwan(m_server.path()) };
    mutable std::vector<FakeRequest> m_requests;
};

TEST_F(StrongSwanBackendTest, StartLoadsTheConnectionAndBothSecretsThenNegotiates)
{
    saveStartable();
    ASSERT_FALSE(m_strongSwan->startTunnel());
    ASSERT_TRUE(m_statuses.waitFor(Status::Connected));
    EXPECT_EQ(changes(m_server.requests()), (Commands { "load-conn", "load-shared", "load-shared", "initiate" }));
    EXPECT_EQ(m_statuses.take(), (Reports { Status::Connecting, Status::Connected }));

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
    // The daemon's own rekey and re-authentication times unless a test shortens them.
    EXPECT_FALSE(ike->value("rekey_time"));
    EXPECT_FALSE(ike->section("children")->section("zavro")->value("rekey_time"));

    auto requests = m_server.requests();
    auto secrets = std::vector<FakeRequest>();
    std::copy_if(requests.begin(), requests.end(), std::back_inserter(secrets), [](const auto& r) { return r.command == "load-shared"; });
    ASSERT_EQ(secrets.size(), 2u);
    EXPECT_EQ(*secrets[0].arguments.value("type"), "IKE");
    EXPECT_EQ(*secrets[0].arguments.value("data"), "secret of psk");
    EXPECT_EQ(*secrets[0].arguments.list("owners"), std::vector<std::string> { "192.0.2.10" });
    EXPECT_EQ(*secrets[1].arguments.value("type"), "XAUTH");
    EXPECT_EQ(*secrets[1].arguments.value("data"), "secret of pw");
    EXPECT_EQ(*secrets[1].arguments.list("owners"), std::vector<std::string> { "user" });

    auto* initiate = lastRequest("initiate");
    ASSERT_TRUE(initiate);
    EXPECT_EQ(*initiate->arguments.value("child"), "zavro");
    EXPECT_EQ(*initiate->arguments.value("ike"), "zavro");
    EXPECT_EQ(*initiate->arguments.value("timeout"), "100");
    EXPECT_EQ(foundation::readWholeFile(m_file.path()).value_or("").find("secret of"), std::string::npos)
        << "the saved configuration carries a secret";
}

TEST_F(StrongSwanBackendTest, NothingSavedCannotStartAndChangesNothingInTheDaemon)
{
    auto error = m_strongSwan->startTunnel();
    ASSERT_TRUE(error);
    EXPECT_EQ(error->code, vpn::ErrorCode::ConfigurationInvalid);
    EXPECT_TRUE(changes(m_server.requests()).empty());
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

// However the negotiation fails, the attempt is terminated, the connection and its secrets
// leave the daemon, and only then the tunnel ends down, never up.
TEST_P(StrongSwanFailedNegotiation, TerminatesUnloadsAndEndsDisconnected)
{
    m_server.setAnswer("initiate", GetParam().answer);
    saveStartable();
    ASSERT_FALSE(m_strongSwan->startTunnel());
    ASSERT_TRUE(m_statuses.waitFor(Status::Disconnected));
    EXPECT_EQ(tail(changes(m_server.requests()), 4), (Commands { "terminate", "unload-conn", "unload-shared", "unload-shared" }));
    EXPECT_EQ(*lastRequest("terminate")->arguments.value("ike"), "zavro");
    EXPECT_EQ(*lastRequest("unload-conn")->arguments.value("name"), "zavro");
    EXPECT_EQ(*lastRequest("unload-shared")->arguments.value("id"), "zavro-xauth");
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
    const char* command;
    FakeAnswer answer;
    Commands unloads; // what the daemon is asked to forget afterwards
};

void PrintTo(const FailedStart& param, std::ostream* out)
{
    *out << param.name;
}

class StrongSwanFailedStart : public StrongSwanBackendTest, public testing::WithParamInterface<FailedStart> { };

TEST_P(StrongSwanFailedStart, ReportsAnErrorAndNoStatusAndLeavesNothingLoaded)
{
    m_server.setAnswer(GetParam().command, GetParam().answer);
    saveStartable();
    auto error = m_strongSwan->startTunnel();
    ASSERT_TRUE(error);
    EXPECT_EQ(error->code, vpn::ErrorCode::ConnectionFailed);
    EXPECT_EQ(m_strongSwan->status(), Status::Disconnected);
    EXPECT_TRUE(m_statuses.take().empty());
    auto commands = changes(m_server.requests());
    EXPECT_EQ(std::count(commands.begin(), commands.end(), "initiate"), 0);
    EXPECT_EQ(tail(commands, GetParam().unloads.size()), GetParam().unloads);
}

INSTANTIATE_TEST_SUITE_P(Table, StrongSwanFailedStart,
    testing::Values(FailedStart { "ConnectionRefused", "load-conn", FakeAnswer::failure("invalid connection"), kUnloads },
        FailedStart { "SecretRefused", "load-shared", FakeAnswer::failure("loading shared secret failed"), kUnloads },
        FailedStart { "UnknownCommand", "load-conn", FakeAnswer::rawBytes("\x00\x00\x00\x01\x02"s), kUnloads },
        // The control connection is gone; the unloads come on a new one.
        FailedStart { "DaemonHangsUp", "load-conn", FakeAnswer::close(), kUnloads }),
    [](const testing::TestParamInfo<FailedStart>& info) { return info.param.name; });

TEST_F(StrongSwanBackendTest, NoDaemonAtThePathFailsTheStart)
{
    auto absent = makeStrongSwan(m_directory / "absent.vici");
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
    auto stale = boundSocket(path);
    ASSERT_TRUE(stale.valid());
    auto refusing = makeStrongSwan(path);
    ASSERT_FALSE(refusing->save(startableConfiguration()));
    auto error = refusing->startTunnel();
    ASSERT_TRUE(error);
    EXPECT_NE(error->localizedDescription.find("cannot be reached"), std::string::npos) << error->localizedDescription;
}

// A socket listening with no room, whose queue one connection that nobody accepts fills.
struct FullQueue {
    explicit FullQueue(const std::filesystem::path& path)
        : listener(boundSocket(path))
    {
        auto address = addressOf(path);
        listening = ::listen(listener.get(), 0) == 0
            && ::connect(waiting.get(), reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
    }
    // Whether a connection now would find the queue full; it does not join the queue.
    bool isFull(const std::filesystem::path& path) const
    {
        foundation::FileDescriptor probe(::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0));
        auto address = addressOf(path);
        return ::connect(probe.get(), reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 && errno == EAGAIN;
    }

    foundation::FileDescriptor listener;
    foundation::FileDescriptor waiting { ::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0) };
    bool listening { false };
};

// A daemon whose queue of connections is full is waited for within the command's deadline,
// here a short one: nothing is ever accepted, so only the deadline ends each wait.
TEST_F(StrongSwanBackendTest, FullConnectionQueueFailsTheStartWithThatReason)
{
    auto path = m_directory / "full.vici";
    FullQueue queue(path);
    ASSERT_TRUE(queue.listening);
    auto full = makeStrongSwan(path, { .command = std::chrono::milliseconds(300) });
    ASSERT_FALSE(full->save(startableConfiguration()));
    auto error = full->startTunnel();
    ASSERT_TRUE(error);
    EXPECT_NE(error->localizedDescription.find("queue of connections stayed full"), std::string::npos) << error->localizedDescription;
}

// A connection tried while the queue is full goes through once the daemon accepts the one
// ahead of it, before the deadline.
TEST_F(StrongSwanBackendTest, FullConnectionQueueFreedBeforeTheDeadlineConnects)
{
    auto path = m_directory / "freed.vici";
    FullQueue queue(path);
    ASSERT_TRUE(queue.listening);
    std::promise<void> trying;
    auto opened = std::async(std::launch::async, [&] {
        trying.set_value();
        return vpn::ViciConnection::open(path, std::chrono::steady_clock::now() + std::chrono::seconds(30));
    });
    trying.get_future().wait();
    ASSERT_TRUE(queue.isFull(path));
    foundation::FileDescriptor accepted(::accept4(queue.listener.get(), nullptr, nullptr, SOCK_CLOEXEC));
    ASSERT_TRUE(accepted.valid());
    ASSERT_EQ(opened.wait_for(std::chrono::seconds(10)), std::future_status::ready);
    auto result = opened.get();
    auto* error = std::get_if<vpn::ViciError>(&result);
    EXPECT_FALSE(error) << error->reason;
}

// Anyone else who could bind the daemon's path gets neither the connection nor a secret.
TEST_F(StrongSwanBackendTest, SocketServedByAnotherUserReceivesNoSecret)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "serving the socket as another user needs root";
    auto path = m_directory / "other.vici";
    auto listener = listeningAsAnotherUser(path);
    ASSERT_TRUE(listener.valid());
    FakeViciServer impostor(path, std::move(listener));
    auto backend = makeStrongSwan(path);
    ASSERT_FALSE(backend->save(startableConfiguration()));
    auto error = backend->startTunnel();
    ASSERT_TRUE(error);
    EXPECT_NE(error->localizedDescription.find("served by user 65534"), std::string::npos) << error->localizedDescription;
    auto commands = impostor.commands();
    EXPECT_EQ(std::count(commands.begin(), commands.end(), "load-shared"), 0) << testing::PrintToString(commands);
}

// A rekey, and the old IKE SA going down in a re-authentication, keep the tunnel up: no report.
TEST_F(StrongSwanBackendTest, RekeysAndAnOldSaGoingDownChangeNothingWhileTheDaemonHoldsTheTunnel)
{
    connect();
    m_server.emit("child-rekey", updownEvent(true));
    m_server.emit("ike-rekey", updownEvent(true));
    m_server.emit("ike-updown", updownEvent(false));
    // Another connection of the same daemon changes nothing either; then the tunnel really
    // goes, and that report is the first.
    m_server.emit("child-updown", updownEvent(false, "other"));
    m_server.setTunnelUp(false);
    m_server.emit("child-updown", updownEvent(false));
    ASSERT_TRUE(m_statuses.waitFor(Status::Disconnected));
    EXPECT_EQ(m_statuses.take(), (Reports { Status::Disconnected }));
    EXPECT_EQ(tail(changes(m_server.requests()), 4), (Commands { "terminate", "unload-conn", "unload-shared", "unload-shared" }));
}

// IKEv1 re-authentication moves the children onto a new IKE SA that the daemon lists only once
// it is set up: for a moment it lists the old IKE SAs, being re-authenticated, without a child.
std::vector<vpn::ViciSection> reauthenticationWithoutAChild()
{
    std::vector<vpn::ViciSection> listed(2);
    for (int id = 1; auto& sa : listed)
        sa.add("zavro").set("uniqueid", std::to_string(id++)).set("state", "REKEYING");
    return listed;
}

// A renegotiation may last as long as a start's negotiation; here long enough to see it pass.
constexpr vpn::StrongSwanTimings kRenegotiationTimings { .command = kTimings.command, .negotiation = std::chrono::seconds(1) };
// Longer than any test: only the daemon's listing decides.
constexpr vpn::StrongSwanTimings kEndlessRenegotiation { .command = kTimings.command, .negotiation = std::chrono::hours(1) };

class StrongSwanRenegotiationTest : public StrongSwanBackendTest {
protected:
    void begin(vpn::StrongSwanTimings timings)
    {
        m_strongSwan = makeStrongSwan(m_server.path(), timings);
        connect();
        // The start's own up event is read too before the listing changes, so that the reads
        // a test counts are its own.
        auto commands = m_server.commands();
        auto readsBeforeTheStart = static_cast<std::size_t>(std::count(commands.begin(), std::ranges::find(commands, "initiate"), "list-sas"));
        ASSERT_TRUE(m_server.waitForRequests("list-sas", readsBeforeTheStart + 1));
        m_server.setListedSas(reauthenticationWithoutAChild());
    }

    // The daemon is asked once more; reads run one after another, so when this one has begun
    // the backend has acted on every read before it.
    void readAfterAnEvent()
    {
        auto reads = static_cast<std::size_t>(std::ranges::count(m_server.commands(), "list-sas"));
        m_server.emit("ike-updown", updownEvent(false));
        ASSERT_TRUE(m_server.waitForRequests("list-sas", reads + 1));
    }
};

TEST_F(StrongSwanRenegotiationTest, TunnelWithoutAChildForAMomentStaysUpWithoutAReport)
{
    begin(kEndlessRenegotiation);
    readAfterAnEvent();
    readAfterAnEvent();
    m_server.setListedSas(std::nullopt);
    readAfterAnEvent();
    readAfterAnEvent();
    EXPECT_EQ(m_statuses.take(), Reports {});
    EXPECT_EQ(m_strongSwan->status(), Status::Connected);
    auto commands = changes(m_server.requests());
    EXPECT_EQ(std::ranges::count(commands, "terminate"), 0) << testing::PrintToString(commands);
}

// The daemon is asked again when the renegotiation's time is up; by then the new IKE SA holds
// the children, and nothing is reported.
TEST_F(StrongSwanRenegotiationTest, RenegotiationThatEndsInTimeIsNotTakenDownByTheLaterCheck)
{
    begin(kRenegotiationTimings);
    // Set before the event, so a slow test thread cannot miss the re-check: the read the event
    // asks for still finds no child, the one after it the new IKE SA carrying.
    m_server.onNextRequest("list-sas", [this] { m_server.onNextRequest("list-sas", [this] { m_server.setListedSas(std::nullopt); }); });
    auto reads = static_cast<std::size_t>(std::ranges::count(m_server.commands(), "list-sas"));
    readAfterAnEvent();
    ASSERT_TRUE(m_server.waitForRequests("list-sas", reads + 2));
    readAfterAnEvent();
    EXPECT_EQ(m_statuses.take(), Reports {});
    EXPECT_EQ(m_strongSwan->status(), Status::Connected);
    auto commands = changes(m_server.requests());
    EXPECT_EQ(std::ranges::count(commands, "terminate"), 0) << testing::PrintToString(commands);
}

TEST_F(StrongSwanRenegotiationTest, RenegotiationThatNeverEndsTakesTheTunnelDown)
{
    begin(kRenegotiationTimings);
    readAfterAnEvent();
    ASSERT_TRUE(m_statuses.waitFor(Status::Disconnected));
    EXPECT_EQ(m_statuses.take(), (Reports { Status::Disconnected }));
    EXPECT_EQ(tail(changes(m_server.requests()), 4), (Commands { "terminate", "unload-conn", "unload-shared", "unload-shared" }));
    EXPECT_TRUE(m_log.contains("renegotiation did not end")) << testing::PrintToString(m_log.lines());
}

TEST_F(StrongSwanBackendTest, DaemonGoingAwayDisconnectsAndTheNextStartReachesItAgain)
{
    auto path = m_directory / "restarting.vici";
    auto daemon = std::make_unique<FakeViciServer>(path);
    auto backend = makeStrongSwan(path);
    ASSERT_FALSE(backend->save(startableConfiguration()));
    ASSERT_FALSE(backend->startTunnel());
    ASSERT_TRUE(m_statuses.waitFor(Status::Connected));
    m_statuses.take();

    daemon.reset();
    ASSERT_TRUE(m_statuses.waitFor(Status::Disconnected));
    EXPECT_EQ(m_statuses.take(), (Reports { Status::Disconnected }));

    daemon = std::make_unique<FakeViciServer>(path);
    ASSERT_FALSE(backend->startTunnel());
    ASSERT_TRUE(m_statuses.waitFor(Status::Connected));
    EXPECT_TRUE(daemon->tunnelUp());
}

TEST_F(StrongSwanBackendTest, StopTerminatesUnloadsThenDisconnects)
{
    connect();
    m_strongSwan->stopTunnel();
    EXPECT_EQ(m_strongSwan->status(), Status::Disconnecting);
    ASSERT_TRUE(m_statuses.waitFor(Status::Disconnected));
    EXPECT_EQ(tail(changes(m_server.requests()), 4), (Commands { "terminate", "unload-conn", "unload-shared", "unload-shared" }));
    EXPECT_EQ(m_statuses.take(), (Reports { Status::Disconnecting, Status::Disconnected }));
    EXPECT_FALSE(m_server.tunnelUp());
}

// The stop's termination runs first and leaves the new start, and what it loaded, alone.
TEST_F(StrongSwanBackendTest, StartRightAfterAStopConnectsAgain)
{
    connect();
    m_strongSwan->stopTunnel();
    ASSERT_FALSE(m_strongSwan->startTunnel());
    ASSERT_TRUE(m_statuses.waitFor(Status::Connected));
    auto commands = changes(m_server.requests());
    auto lastLoad = std::find(commands.rbegin(), commands.rend(), "load-conn");
    ASSERT_NE(lastLoad, commands.rend());
    Commands sinceLoad(lastLoad.base(), commands.end());
    EXPECT_EQ(std::count(sinceLoad.begin(), sinceLoad.end(), "unload-conn"), 0) << testing::PrintToString(commands);
    EXPECT_EQ(commands.back(), "initiate");
    EXPECT_TRUE(m_server.tunnelUp());
}

TEST_F(StrongSwanBackendTest, StopOfATunnelThatIsNotUpDoesNothing)
{
    saveStartable();
    m_strongSwan->stopTunnel();
    EXPECT_TRUE(changes(m_server.requests()).empty());
    EXPECT_TRUE(m_statuses.take().empty());
}

// A new process over a daemon that still holds the tunnel: connected from the start, and a
// stop takes the tunnel down.
TEST_F(StrongSwanBackendTest, RelaunchReadsTheTunnelUpFromTheDaemon)
{
    saveStartable();
    m_server.setTunnelUp(true);
    m_strongSwan = makeStrongSwan(m_server.path());
    EXPECT_EQ(m_strongSwan->status(), Status::Connected);
    m_strongSwan->stopTunnel();
    ASSERT_TRUE(m_statuses.waitFor(Status::Disconnected));
    EXPECT_FALSE(m_server.tunnelUp());
    EXPECT_EQ(tail(changes(m_server.requests()), 4), (Commands { "terminate", "unload-conn", "unload-shared", "unload-shared" }));
}

enum class Found { Down, Carrying, Negotiating, Unreadable };

struct Leftovers {
    const char* name;
    Found found;
    bool loaded; // the connection and both secrets, as a process killed while starting leaves them
    bool unloaded;
};

void PrintTo(const Leftovers& param, std::ostream* out)
{
    *out << param.name;
}

class StrongSwanLeftovers : public StrongSwanBackendTest, public testing::WithParamInterface<Leftovers> { };

// A new process unloads what an earlier one left only when the daemon shows no tunnel of ours;
// with nothing loaded it changes nothing and logs nothing.
TEST_P(StrongSwanLeftovers, UnloadedOnlyWhenTheDaemonShowsNoTunnel)
{
    const auto& row = GetParam();
    const std::set<std::string> ours = { "zavro", "zavro-psk", "zavro-xauth" };
    saveStartable();
    if (row.loaded)
        m_server.setLoaded({ "zavro" }, { "zavro-psk", "zavro-xauth" });
    m_server.setTunnelUp(row.found == Found::Carrying);
    if (row.found == Found::Negotiating)
        m_server.setListedSas(negotiatingSa());
    if (row.found == Found::Unreadable)
        m_server.setAnswer("list-sas", FakeAnswer::close());
    auto before = m_server.requests().size();
    m_strongSwan = makeStrongSwan(m_server.path(), kPatientTimings);
    auto requests = m_server.requests();
    EXPECT_EQ(changes({ requests.begin() + static_cast<long>(before), requests.end() }), row.unloaded ? kUnloads : Commands {});
    EXPECT_EQ(m_server.loaded(), row.loaded && !row.unloaded ? ours : std::set<std::string> {});
    EXPECT_EQ(m_log.contains("vpn:"), row.unloaded) << testing::PrintToString(m_log.lines());
}

INSTANTIATE_TEST_SUITE_P(Table, StrongSwanLeftovers,
    testing::Values(Leftovers { "DownWithLeftovers", Found::Down, true, true },
        Leftovers { "DownWithNothingLoaded", Found::Down, false, false },
        Leftovers { "TunnelUp", Found::Carrying, true, false },
        Leftovers { "StillNegotiating", Found::Negotiating, true, false },
        Leftovers { "DaemonCannotTell", Found::Unreadable, true, false }),
    [](const testing::TestParamInfo<Leftovers>& info) { return info.param.name; });

// Status 1 comes only once the tunnel is terminated: what the screen shows and the tunnel agree.
TEST_F(StrongSwanBackendTest, MalformedEventTerminatesTheTunnelBeforeReportingDisconnected)
{
    connect();
    std::promise<Commands> atDisconnected;
    m_strongSwan->setStatusHandler([&](Status status) {
        if (status == Status::Disconnected)
            atDisconnected.set_value(changes(m_server.requests()));
    });
    m_server.emitRaw("child-updown", "\x00\x00\x00\x02\x09\x00"s);
    auto future = atDisconnected.get_future();
    ASSERT_EQ(future.wait_for(std::chrono::seconds(10)), std::future_status::ready);
    auto commands = future.get();
    EXPECT_EQ(std::count(commands.begin(), commands.end(), "terminate"), 1) << testing::PrintToString(commands);
    EXPECT_FALSE(m_server.tunnelUp());
    m_strongSwan->setStatusHandler({});
}

struct Withheld {
    const char* name;
    const char* command;
    Status meanwhile;
};

void PrintTo(const Withheld& param, std::ostream* out)
{
    *out << param.name;
}

class StrongSwanWithheldAnswer : public StrongSwanBackendTest, public testing::WithParamInterface<Withheld> { };

// However long the daemon takes, asking for the status never waits for it.
TEST_P(StrongSwanWithheldAnswer, StatusAnswersMeanwhile)
{
    m_strongSwan = makeStrongSwan(m_server.path(), kPatientTimings);
    saveStartable();
    m_server.withhold(GetParam().command);
    auto start = std::async(std::launch::async, [this] { return m_strongSwan->startTunnel(); });
    ASSERT_TRUE(m_server.waitForWithheld());
    auto status = std::async(std::launch::async, [this] { return m_strongSwan->status(); });
    EXPECT_EQ(status.get(), GetParam().meanwhile);
    EXPECT_TRUE(m_server.waitForWithheld()) << "the answer went out before the status was read";
    m_server.release();
    EXPECT_FALSE(start.get());
    ASSERT_TRUE(m_statuses.waitFor(Status::Connected));
}

INSTANTIATE_TEST_SUITE_P(Table, StrongSwanWithheldAnswer,
    testing::Values(Withheld { "Registration", "register", Status::Disconnected }, Withheld { "Initiate", "initiate", Status::Connecting }),
    [](const testing::TestParamInfo<Withheld>& info) { return info.param.name; });

// The daemon drops every connection at some packet of a start: whatever it hit, the start
// ends in the daemon's own state, and somebody still hears the daemon afterwards.
TEST_F(StrongSwanBackendTest, DroppedConnectionsDuringAStartEndInTheDaemonsState)
{
    saveStartable();
    std::mt19937 random(19);
    std::uniform_int_distribution<int> packet(1, 12);
    for (int round = 0; round < 200; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        m_server.dropAtPacket(packet(random));
        if (!m_strongSwan->startTunnel()) {
            ASSERT_TRUE(m_statuses.waitForOneOf({ Status::Connected, Status::Disconnected }));
        }
        auto status = m_strongSwan->status();
        ASSERT_EQ(status, m_server.tunnelUp() ? Status::Connected : Status::Disconnected);
        m_server.dropAtPacket(0);
        if (status == Status::Connected) {
            m_server.setTunnelUp(false);
            m_server.emit("ike-updown", updownEvent(false));
            ASSERT_TRUE(m_statuses.waitFor(Status::Disconnected)) << "nobody heard the tunnel go down";
        }
        m_statuses.take();
    }
}

// The daemon closes the event connection while the tunnel went down unseen: the registration
// that follows reads the daemon's state and finds it down.
TEST_F(StrongSwanBackendTest, RegisteringAgainReadsTheTunnelDownThatNoEventReported)
{
    connect();
    m_server.setTunnelUp(false);
    m_server.closeConnections();
    ASSERT_TRUE(m_statuses.waitFor(Status::Disconnected));
    EXPECT_EQ(m_statuses.take(), (Reports { Status::Disconnected }));
    EXPECT_EQ(tail(changes(m_server.requests()), 4), (Commands { "terminate", "unload-conn", "unload-shared", "unload-shared" }));
}

// Runs `call` on a thread of its own; true when it returned within a bound far above a healthy
// run (a hang check, not a measurement).
bool returnsWhile(const std::function<void()>& call)
{
    auto done = std::async(std::launch::async, call);
    return done.wait_for(std::chrono::seconds(10)) == std::future_status::ready;
}

// Leaving the application while the peer is negotiating: the backend ends the attempt and
// unloads it without waiting for the negotiation's answer.
TEST_F(StrongSwanBackendTest, BackendGoingWhileNegotiatingEndsAndUnloadsTheAttemptAtOnce)
{
    m_strongSwan = makeStrongSwan(m_server.path(), kPatientTimings);
    saveStartable();
    m_server.withhold("initiate");
    ASSERT_FALSE(m_strongSwan->startTunnel());
    ASSERT_TRUE(m_server.waitForWithheld());
    ASSERT_TRUE(returnsWhile([this] { m_strongSwan.reset(); })) << "the backend waited for the negotiation";
    EXPECT_TRUE(m_server.waitForWithheld()) << "the negotiation was answered before the backend went";
    auto commands = changes(m_server.requests());
    EXPECT_EQ(tail(commands, 5), (Commands { "initiate", "terminate", "unload-conn", "unload-shared", "unload-shared" }));
    EXPECT_EQ(*lastRequest("terminate")->arguments.value("force"), "yes");
    EXPECT_EQ(m_statuses.take(), (Reports { Status::Connecting }));
}

// A daemon that accepts and never answers the take-down either: the backend's end still returns,
// its own bound cutting every wait short of the command deadlines.
TEST_F(StrongSwanBackendTest, BackendGoingWhileTheDaemonStopsAnsweringReturnsAnyway)
{
    m_strongSwan = makeStrongSwan(m_server.path(), { .command = std::chrono::seconds(60), .negotiation = std::chrono::seconds(60) });
    saveStartable();
    m_server.withhold("initiate");
    for (const auto* command : { "terminate", "unload-conn", "unload-shared" })
        m_server.setAnswer(command, FakeAnswer::silence());
    ASSERT_FALSE(m_strongSwan->startTunnel());
    ASSERT_TRUE(m_server.waitForWithheld());
    ASSERT_TRUE(returnsWhile([this] { m_strongSwan.reset(); })) << "the backend waited for the silent daemon";
    EXPECT_EQ(m_statuses.take(), (Reports { Status::Connecting }));
}

// A tunnel found up whose first registrations the daemon refuses: the backend keeps trying,
// and a drop after that is heard.
TEST_F(StrongSwanBackendTest, RefusedFirstRegistrationIsTriedAgainAndALaterDropIsHeard)
{
    saveStartable();
    m_server.setTunnelUp(true);
    m_server.refuseRegistrations("ike-updown", 3);
    m_strongSwan = makeStrongSwan(m_server.path());
    EXPECT_EQ(m_strongSwan->status(), Status::Connected);
    ASSERT_TRUE(m_server.waitForRegistration("child-updown")) << "nobody registered again";
    m_server.setTunnelUp(false);
    m_server.emit("ike-updown", updownEvent(false));
    ASSERT_TRUE(m_statuses.waitFor(Status::Disconnected));
    EXPECT_EQ(m_statuses.take(), (Reports { Status::Disconnected }));
}

// Registrations refused while the tunnel is up make the backend read the daemon's state after
// each round: a tunnel still carrying traffic stays up and untouched, one gone meanwhile is
// reported down.
TEST_F(StrongSwanBackendTest, RefusedRegistrationsWithTheTunnelGoneReportItDown)
{
    connect();
    m_server.refuseRegistrations("ike-updown", 1000);
    auto reads = static_cast<std::size_t>(std::ranges::count(m_server.commands(), "list-sas"));
    m_server.closeConnections();
    // Reads run one after another: when the second round's has begun, the first one's was acted on.
    ASSERT_TRUE(m_server.waitForRequests("list-sas", reads + 2)) << "no round of registrations was followed by a read";
    EXPECT_EQ(m_strongSwan->status(), Status::Connected);
    EXPECT_EQ(m_statuses.take(), Reports {});
    EXPECT_EQ(std::ranges::count(changes(m_server.requests()), "terminate"), 0);

    m_server.setTunnelUp(false);
    ASSERT_TRUE(m_statuses.waitFor(Status::Disconnected));
    EXPECT_EQ(m_statuses.take(), (Reports { Status::Disconnected }));
    EXPECT_EQ(m_server.loaded(), std::set<std::string> {});
}

// A refresh finds a tunnel (brought up from outside) carrying while the backend reads
// disconnected and nobody listens: it reports connected and listens from then on.
TEST_F(StrongSwanBackendTest, TunnelFoundCarryingFromDisconnectedIsListenedTo)
{
    saveStartable();
    // A start whose load fails leaves the backend disconnected with a read of the daemon queued.
    m_server.setAnswer("load-conn", FakeAnswer::failure("invalid connection"));
    m_server.withhold("list-sas");
    ASSERT_TRUE(m_strongSwan->startTunnel());
    ASSERT_TRUE(m_server.waitForWithheld());
    // The daemon ends the event connection; disconnected, the backend does not register again.
    m_server.setTunnelUp(true);
    m_server.closeConnections();
    while (!m_log.contains("lost the daemon's events"))
        std::this_thread::yield();
    m_server.release();
    ASSERT_TRUE(m_statuses.waitFor(Status::Connected));
    ASSERT_TRUE(m_server.waitForRegistration("child-updown")) << "nobody listens to the tunnel taken as connected";
    m_server.setTunnelUp(false);
    m_server.emit("ike-updown", updownEvent(false));
    ASSERT_TRUE(m_statuses.waitFor(Status::Disconnected));
    EXPECT_EQ(m_statuses.take(), (Reports { Status::Connected, Status::Disconnected }));
}

// A process killed while starting leaves the daemon negotiating; the next one reads connecting
// and reports the outcome as for a start.
struct FoundNegotiating {
    const char* name;
    bool up;
    Reports reports;
};

void PrintTo(const FoundNegotiating& param, std::ostream* out)
{
    *out << param.name;
}

class StrongSwanFoundNegotiating : public StrongSwanBackendTest, public testing::WithParamInterface<FoundNegotiating> { };

TEST_P(StrongSwanFoundNegotiating, ReadsConnectingThenReportsTheOutcome)
{
    saveStartable();
    m_server.setListedSas(negotiatingSa());
    m_strongSwan = makeStrongSwan(m_server.path(), kPatientTimings);
    EXPECT_EQ(m_strongSwan->status(), Status::Connecting);
    ASSERT_TRUE(m_server.waitForRegistration("child-updown"));
    m_server.setListedSas(std::nullopt);
    m_server.setTunnelUp(GetParam().up);
    m_server.emit(GetParam().up ? "child-updown" : "ike-updown", updownEvent(GetParam().up));
    ASSERT_TRUE(m_statuses.waitFor(GetParam().reports.back()));
    EXPECT_EQ(m_statuses.take(), GetParam().reports);
    EXPECT_EQ(m_strongSwan->status(), GetParam().reports.back());
}

INSTANTIATE_TEST_SUITE_P(Table, StrongSwanFoundNegotiating,
    testing::Values(FoundNegotiating { "Established", true, { Status::Connected } },
        FoundNegotiating { "Failed", false, { Status::Disconnected } }),
    [](const testing::TestParamInfo<FoundNegotiating>& info) { return info.param.name; });

// The daemon answers the read at construction, then can no longer tell what became of the
// negotiation it listed: once a start's time is up the attempt is over, taken down as far as the
// daemon lets it, and a new start goes through.
TEST_F(StrongSwanBackendTest, NegotiationFoundThatTheDaemonCannotTellAboutEndsDisconnected)
{
    saveStartable();
    m_server.setListedSas(negotiatingSa());
    m_server.onNextRequest("list-sas", [this] { m_server.setAnswer("list-sas", FakeAnswer::close()); });
    m_strongSwan = makeStrongSwan(m_server.path(), { .command = kTimings.command, .negotiation = std::chrono::milliseconds(300) });
    EXPECT_EQ(m_strongSwan->status(), Status::Connecting);
    ASSERT_TRUE(m_statuses.waitFor(Status::Disconnected)) << "still " << static_cast<int>(m_strongSwan->status());
    EXPECT_EQ(m_statuses.take(), (Reports { Status::Disconnected }));
    EXPECT_EQ(tail(changes(m_server.requests()), 4), (Commands { "terminate", "unload-conn", "unload-shared", "unload-shared" }));

    m_server.setListedSas(std::nullopt);
    m_server.setAnswer("list-sas", FakeAnswer::success());
    ASSERT_FALSE(m_strongSwan->startTunnel());
    ASSERT_TRUE(m_statuses.waitFor(Status::Connected));
    EXPECT_EQ(m_statuses.take(), (Reports { Status::Connecting, Status::Connected }));
}

// A start queued behind a read of the daemon, right after a stop whose take-down left the
// unloads to that start, fails before it loads anything: what the stopped tunnel had loaded
// goes all the same.
TEST_F(StrongSwanBackendTest, QueuedStartFailingBeforeItLoadsLeavesNothingLoaded)
{
    connect();
    m_server.withhold("list-sas");
    m_server.emit("ike-updown", updownEvent(false));
    ASSERT_TRUE(m_server.waitForWithheld());
    m_strongSwan->stopTunnel();
    ASSERT_FALSE(m_strongSwan->startTunnel());
    m_server.refuseRegistrations("ike-updown", 1000);
    m_server.closeConnections();
    m_server.release();
    ASSERT_TRUE(m_statuses.waitFor(Status::Disconnected));
    EXPECT_EQ(m_statuses.take(), (Reports { Status::Disconnecting, Status::Connecting, Status::Disconnected }));
    EXPECT_EQ(m_server.loaded(), std::set<std::string> {});
    EXPECT_FALSE(m_server.tunnelUp());
}

// A stop while a drop takes the tunnel down, and another once the drop has reported: the
// delegate never hears disconnecting after disconnected, and the tunnel is taken down.
TEST_F(StrongSwanBackendTest, StopRightAfterADropReportsNothingMore)
{
    connect();
    m_server.setTunnelUp(false);
    // The drop's take-down is the last thing the fake sees before the drop reports.
    m_server.onNextRequest("unload-conn", [this] { m_strongSwan->stopTunnel(); });
    m_server.emit("ike-updown", updownEvent(false));
    ASSERT_TRUE(m_statuses.waitFor(Status::Disconnected));
    m_strongSwan->stopTunnel();
    auto reports = m_statuses.take();
    auto disconnected = std::ranges::find(reports, Status::Disconnected);
    EXPECT_EQ(std::find(disconnected, reports.end(), Status::Disconnecting), reports.end()) << testing::PrintToString(reports);
    EXPECT_EQ(m_strongSwan->status(), Status::Disconnected);
}

// A tap on start right after a stop: the start returns while the stop's terminate is still
// unanswered, and follows the stop on the command thread.
TEST_F(StrongSwanBackendTest, StartWhileAStopWaitsForTheDaemonReturnsAtOnceAndConnectsAfterIt)
{
    m_strongSwan = makeStrongSwan(m_server.path(), kPatientTimings);
    connect();
    m_server.withhold("terminate");
    m_strongSwan->stopTunnel();
    ASSERT_TRUE(m_server.waitForWithheld());
    std::optional<vpn::Error> error;
    ASSERT_TRUE(returnsWhile([&] { error = m_strongSwan->startTunnel(); })) << "the start waited for the stop";
    EXPECT_FALSE(error);
    EXPECT_TRUE(m_server.waitForWithheld()) << "the terminate was answered before the start returned";
    m_server.release();
    ASSERT_TRUE(m_statuses.waitFor(Status::Connected));
    EXPECT_EQ(m_statuses.take(), (Reports { Status::Disconnecting, Status::Connecting, Status::Connected }));
    EXPECT_EQ(tail(changes(m_server.requests()), 8),
        (Commands { "terminate", "unload-conn", "unload-shared", "unload-shared", "load-conn", "load-shared", "load-shared", "initiate" }));
    EXPECT_TRUE(m_server.tunnelUp());
}

}

}
