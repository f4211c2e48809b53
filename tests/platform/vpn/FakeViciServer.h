#pragma once

#include "platform/foundation/FileDescriptor.h"
#include "platform/vpn/ViciPacket.h"

#include <condition_variable>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <thread>

namespace vpn_test {

// How the fake daemon answers a command.
struct FakeAnswer {
    enum class Kind { Message, Raw, Close, Silence };
    Kind kind { Kind::Message };
    vpn::ViciSection message;
    std::string raw;

    static FakeAnswer success();
    static FakeAnswer failure(const std::string& reason);
    // Bytes sent as they are, length header included.
    static FakeAnswer rawBytes(std::string bytes);
    static FakeAnswer close() { return { Kind::Close, {}, {} }; }
    static FakeAnswer silence() { return { Kind::Silence, {}, {} }; }
};

struct FakeRequest {
    std::string command;
    vpn::ViciSection arguments;
};

// A stand-in for the IKE daemon's control socket: answers every command with success unless
// told otherwise, confirms event registrations, records what it was asked and sends events
// on request. It keeps the one tunnel's state as the daemon would: a successful initiate
// brings it up (child-updown up), terminate takes it down (ike-updown down) and list-sas
// lists it. It keeps what was loaded too: load-conn and load-shared add, the unloads remove,
// get-conns and get-shared list it. Each connection is served on a thread of its own.
class FakeViciServer {
public:
    explicit FakeViciServer(std::filesystem::path socket);
    // Serves a socket already bound and listening at `socket`.
    FakeViciServer(std::filesystem::path socket, foundation::FileDescriptor listening);
    ~FakeViciServer();

    const std::filesystem::path& path() const { return m_path; }
    void setAnswer(const std::string& command, FakeAnswer answer);
    std::vector<FakeRequest> requests() const;
    std::vector<std::string> commands() const;
    // Waits until `command` has been received `count` times in all.
    bool waitForRequests(const std::string& command, std::size_t count);
    // Sends the event to every connection registered for it.
    void emit(const std::string& event, const vpn::ViciSection& message);
    // Waits until some connection registered for `event`.
    bool waitForRegistration(const std::string& event);
    // Sends these bytes, length header included, to every connection registered for `event`.
    void emitRaw(const std::string& event, const std::string& bytes);
    // Ends every connection, as a daemon that stops does.
    void closeConnections();

    // The connection names and secret ids loaded and not unloaded since.
    std::set<std::string> loaded() const;
    // What an earlier client left loaded.
    void setLoaded(std::set<std::string> connections, std::set<std::string> secrets);

    bool tunnelUp() const;
    void setTunnelUp(bool up);
    // What list-sas streams (one list-sa event each) instead of the tunnel's own state, as a
    // daemon shows SAs in the middle of a renegotiation; nullopt lists the tunnel again.
    void setListedSas(std::optional<std::vector<vpn::ViciSection>> listed);

    // Withholds the answer to `command` ("register" for event registrations) until release();
    // waitForWithheld() returns once one is withheld.
    void withhold(const std::string& command);
    bool waitForWithheld();
    void release();

    // The `count`-th packet received from now on is not answered: every connection closes.
    void dropAtPacket(int count);
    // The next `count` registrations for `event` are refused, as a daemon without it does.
    void refuseRegistrations(const std::string& event, int count);
    // Runs `hook` once, on the serving thread, when `command` next arrives and before it is
    // answered or changes the tunnel.
    void onNextRequest(const std::string& command, std::function<void()> hook);

private:
    struct Client;
    void accept();
    void serve(std::shared_ptr<Client> client);
    void reply(Client& client, const FakeAnswer& answer);
    // Changes what a successful command changes and adds what it lists to its answer.
    void answer(Client& client, const vpn::ViciPacket& packet, FakeAnswer& reply);
    // Keeps what a load or unload changes, and answers what get-conns and get-shared ask;
    // false for any other command.
    bool trackLoads(const vpn::ViciPacket& packet, FakeAnswer& reply);
    // Whether this packet is the one to drop at; then every connection is closed.
    bool dropsAt();
    void waitWhileWithheld(const std::string& command);
    void closeConnectionsLocked();

    std::filesystem::path m_path;
    foundation::FileDescriptor m_listener;
    mutable std::mutex m_mutex;
    std::condition_variable m_changed;
    std::map<std::string, FakeAnswer> m_answers;
    std::vector<FakeRequest> m_requests;
    std::vector<std::shared_ptr<Client>> m_clients;
    std::vector<std::thread> m_threads;
    bool m_tunnelUp { false };
    std::set<std::string> m_connections;
    std::set<std::string> m_secrets;
    std::optional<std::vector<vpn::ViciSection>> m_listedSas;
    std::string m_withheld;
    bool m_holding { false };
    int m_packetsToDrop { 0 };
    std::string m_refusedEvent;
    int m_registrationsToRefuse { 0 };
    std::map<std::string, std::function<void()>> m_hooks;
    std::thread m_acceptor;
};

// An event section for the service's own connection.
vpn::ViciSection updownEvent(bool up, const std::string& connection = "zavro");

}
