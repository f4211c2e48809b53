/*
 * Stands in for a VICI daemon on a Unix socket, so tests can script its answers and watch the
 * requests it gets. One thread accepts connections and starts a serving thread per client. Each
 * serving thread reads length-prefixed packets, records commands, and confirms or refuses event
 * registrations. It answers with a success message by default or the answer set for the command,
 * and before a successful answer it updates a simulated tunnel and load state and sends the events
 * that go with it. All shared state is under m_mutex, and m_changed wakes the test threads that
 * wait on it, for up to 10 seconds each.
 */
#include "FakeViciServer.h"

#include <algorithm>
#include <cstring>
#include <optional>
#include <sys/socket.h>
#include <sys/un.h>

namespace vpn_test {

using vpn::ViciPacket;
using vpn::ViciPacketType;
using vpn::ViciSection;

// The per-connection state, shared between its serving thread and emitRaw, which sends events from
// the thread that calls it.
struct FakeViciServer::Client {
    foundation::FileDescriptor socket;
    std::set<std::string> events;
    std::mutex writing;

    // The lock keeps an event written from another thread from being spliced into a reply.
    // MSG_NOSIGNAL makes a closed peer give an error return instead of a SIGPIPE.
    bool write(std::string_view bytes)
    {
        std::lock_guard lock(writing);
        while (!bytes.empty()) {
            auto sent = ::send(socket.get(), bytes.data(), bytes.size(), MSG_NOSIGNAL);
            if (sent <= 0)
                return false;
            // send may accept only part of the bytes, so the loop carries on with the rest.
            bytes.remove_prefix(static_cast<std::size_t>(sent));
        }
        return true;
    }
    bool read(char* buffer, std::size_t length)
    {
        // recv may return fewer bytes than asked. Zero means the peer closed and below zero means
        // an error, and either one ends the read.
        while (length > 0) {
            auto got = ::recv(socket.get(), buffer, length, 0);
            if (got <= 0)
                return false;
            buffer += got;
            length -= static_cast<std::size_t>(got);
        }
        return true;
    }
    std::optional<ViciPacket> receive()
    {
        unsigned char header[4];
        if (!read(reinterpret_cast<char*>(header), 4))
            return std::nullopt;
        // The 4-byte prefix is a big-endian length; the bytes 00 00 01 02 give 258.
        std::size_t length = std::size_t { header[0] } << 24 | std::size_t { header[1] } << 16 | std::size_t { header[2] } << 8 | header[3];
        // An oversized length ends this connection instead of allocating for it.
        if (length > vpn::kViciMaxSegment)
            return std::nullopt;
        std::string segment(length, '\0');
        if (!read(segment.data(), length))
            return std::nullopt;
        auto packet = vpn::decodePacket(segment);
        if (auto* decoded = std::get_if<ViciPacket>(&packet))
            return *decoded;
        return std::nullopt;
    }
    // std::get throws if encodePacket returns something other than the encoded bytes.
    bool send(const ViciPacket& packet) { return write(std::get<std::string>(vpn::encodePacket(packet))); }
};

FakeAnswer FakeAnswer::success()
{
    FakeAnswer answer;
    answer.message.set("success", "yes");
    return answer;
}

FakeAnswer FakeAnswer::failure(const std::string& reason)
{
    FakeAnswer answer;
    answer.message.set("success", "no").set("errmsg", reason);
    return answer;
}

FakeAnswer FakeAnswer::rawBytes(std::string bytes)
{
    // A Raw answer carries an empty message and the bytes to write exactly as given.
    return { Kind::Raw, {}, std::move(bytes) };
}

FakeViciServer::FakeViciServer(std::filesystem::path socket)
    : m_path(std::move(socket))
    , m_listener(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0))
{
    sockaddr_un address {};
    address.sun_family = AF_UNIX;
    // strncpy copies at most one byte fewer than sun_path holds, so the zeroed address keeps its
    // terminator even for a long path.
    std::strncpy(address.sun_path, m_path.c_str(), sizeof address.sun_path - 1);
    if (::bind(m_listener.get(), reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 || ::listen(m_listener.get(), 8) != 0)
        throw std::runtime_error("the fake VICI server cannot listen");
    m_acceptor = std::thread([this] { accept(); });
}

// Takes a descriptor that is already listening, then starts accepting at once.
FakeViciServer::FakeViciServer(std::filesystem::path socket, foundation::FileDescriptor listening)
    : m_path(std::move(socket))
    , m_listener(std::move(listening))
    , m_acceptor([this] { accept(); })
{
}

FakeViciServer::~FakeViciServer()
{
    // Releases any withheld command first, so serving threads blocked in waitWhileWithheld can
    // move on and exit.
    release();
    ::shutdown(m_listener.get(), SHUT_RDWR);
    // Shutting the listener makes accept4 fail, which ends the accept loop. Joining it here means
    // no new serving thread can be added after this point.
    m_acceptor.join();
    // Shutting the client sockets makes their recv calls fail, so every serve loop ends.
    closeConnections();
    std::vector<std::thread> threads;
    {
        std::lock_guard lock(m_mutex);
        // The threads are moved out under the lock and joined outside it, because the serving
        // threads take m_mutex themselves.
        threads = std::move(m_threads);
    }
    for (auto& thread : threads)
        thread.join();
    std::filesystem::remove(m_path);
}

void FakeViciServer::accept()
{
    while (true) {
        // Any accept4 failure, including the one caused by the destructor's shutdown, ends the
        // loop.
        int fd = ::accept4(m_listener.get(), nullptr, nullptr, SOCK_CLOEXEC);
        if (fd < 0)
            return;
        auto client = std::make_shared<Client>();
        client->socket = foundation::FileDescriptor(fd);
        std::lock_guard lock(m_mutex);
        m_clients.push_back(client);
        m_threads.emplace_back([this, client] { serve(client); });
    }
}

void FakeViciServer::serve(std::shared_ptr<Client> client)
{
    // Runs until the client closes, a packet cannot be read or decoded, a drop is due, or a Close
    // or Raw answer has been sent.
    while (auto packet = client->receive()) {
        if (dropsAt())
            break;
        if (packet->type == ViciPacketType::EventRegister) {
            waitWhileWithheld("register");
            bool refused = false;
            {
                std::lock_guard lock(m_mutex);
                // Refusals count down; after refuseRegistrations("x", 2), the first two
                // registrations for x are refused and later ones are confirmed.
                refused = packet->name == m_refusedEvent && m_registrationsToRefuse > 0;
                if (refused)
                    --m_registrationsToRefuse;
                else
                    client->events.insert(packet->name);
            }
            m_changed.notify_all();
            client->send({ refused ? ViciPacketType::EventUnknown : ViciPacketType::EventConfirm, "", {} });
            continue;
        }
        FakeAnswer answer = FakeAnswer::success();
        std::function<void()> hook;
        {
            std::lock_guard lock(m_mutex);
            // The request is recorded before the hook and the withhold, so waitForRequests sees a
            // request even while its answer is held back.
            m_requests.push_back({ packet->name, packet->message });
            if (auto found = m_answers.find(packet->name); found != m_answers.end())
                answer = found->second;
            if (auto found = m_hooks.find(packet->name); found != m_hooks.end()) {
                // Moving the hook out and erasing it makes it run once. It runs outside the lock,
                // so it can call server methods.
                hook = std::move(found->second);
                m_hooks.erase(found);
            }
        }
        m_changed.notify_all();
        if (hook)
            hook();
        waitWhileWithheld(packet->name);
        // Side effects happen only when the answer is a success message, so a scripted failure
        // leaves the tunnel and the loads as they were.
        if (answer.kind == FakeAnswer::Kind::Message && answer.message.value("success") && *answer.message.value("success") == "yes")
            this->answer(*client, *packet, answer);
        reply(*client, answer);
        if (answer.kind == FakeAnswer::Kind::Close || answer.kind == FakeAnswer::Kind::Raw)
            break;
    }
    ::shutdown(client->socket.get(), SHUT_RDWR);
}

// What a successful command does to the tunnel, and the events it brings, before its answer.
void FakeViciServer::answer(Client& client, const ViciPacket& packet, FakeAnswer& reply)
{
    // The load bookkeeping commands are handled there and send no events.
    if (trackLoads(packet, reply))
        return;
    if (packet.name == "list-sas") {
        // Listed SAs go as events, and only to a client registered for list-sa.
        if (!client.events.count("list-sa"))
            return;
        std::vector<ViciSection> listed;
        {
            std::lock_guard lock(m_mutex);
            // A list set by setListedSas wins. Otherwise an up tunnel lists one IKE SA with one
            // child, and a down tunnel lists nothing.
            if (m_listedSas) {
                listed = *m_listedSas;
            } else if (m_tunnelUp) {
                auto& ike = listed.emplace_back().add("zavro");
                ike.set("uniqueid", "1").set("state", "ESTABLISHED");
                ike.add("child-sas").add("zavro-1").set("uniqueid", "1").set("state", "INSTALLED");
            }
        }
        for (const auto& sa : listed)
            client.send({ ViciPacketType::Event, "list-sa", sa });
        return;
    }
    if (packet.name != "initiate" && packet.name != "terminate")
        return;
    bool up = packet.name == "initiate";
    {
        std::lock_guard lock(m_mutex);
        // No event when the state is already the one asked for, such as initiate while the tunnel
        // is up.
        if (m_tunnelUp == up)
            return;
        m_tunnelUp = up;
    }
    emit(up ? "child-updown" : "ike-updown", updownEvent(up));
}

bool FakeViciServer::trackLoads(const ViciPacket& packet, FakeAnswer& reply)
{
    std::lock_guard lock(m_mutex);
    const auto& arguments = packet.message;
    auto* id = arguments.value("id");
    if (packet.name == "load-conn") {
        for (const auto& connection : arguments.sections)
            m_connections.insert(connection.name);
    } else if (packet.name == "unload-conn" && arguments.value("name")) {
        m_connections.erase(*arguments.value("name"));
    } else if (packet.name == "load-shared" && id) {
        m_secrets.insert(*id);
    } else if (packet.name == "unload-shared" && id) {
        m_secrets.erase(*id);
    } else if (packet.name == "get-conns") {
        reply.message = {};
        reply.message.setList("conns", { m_connections.begin(), m_connections.end() });
    } else if (packet.name == "get-shared") {
        reply.message = {};
        reply.message.setList("keys", { m_secrets.begin(), m_secrets.end() });
    } else {
        return false;
    }
    return true;
}

std::set<std::string> FakeViciServer::loaded() const
{
    std::lock_guard lock(m_mutex);
    auto loaded = m_connections;
    loaded.insert(m_secrets.begin(), m_secrets.end());
    return loaded;
}

void FakeViciServer::setLoaded(std::set<std::string> connections, std::set<std::string> secrets)
{
    std::lock_guard lock(m_mutex);
    m_connections = std::move(connections);
    m_secrets = std::move(secrets);
}

bool FakeViciServer::dropsAt()
{
    std::lock_guard lock(m_mutex);
    if (m_packetsToDrop == 0 || --m_packetsToDrop > 0)
        return false;
    closeConnectionsLocked();
    return true;
}

void FakeViciServer::waitWhileWithheld(const std::string& command)
{
    std::unique_lock lock(m_mutex);
    if (m_withheld != command)
        return;
    m_holding = true;
    m_changed.notify_all();
    m_changed.wait(lock, [&] { return m_withheld != command; });
    m_holding = false;
}

void FakeViciServer::withhold(const std::string& command)
{
    std::lock_guard lock(m_mutex);
    m_withheld = command;
}

bool FakeViciServer::waitForWithheld()
{
    std::unique_lock lock(m_mutex);
    return m_changed.wait_for(lock, std::chrono::seconds(10), [&] { return m_holding; });
}

void FakeViciServer::release()
{
    {
        std::lock_guard lock(m_mutex);
        m_withheld.clear();
    }
    m_changed.notify_all();
}

void FakeViciServer::dropAtPacket(int count)
{
    std::lock_guard lock(m_mutex);
    m_packetsToDrop = count;
}

void FakeViciServer::refuseRegistrations(const std::string& event, int count)
{
    std::lock_guard lock(m_mutex);
    m_refusedEvent = event;
    m_registrationsToRefuse = count;
}

void FakeViciServer::onNextRequest(const std::string& command, std::function<void()> hook)
{
    std::lock_guard lock(m_mutex);
    m_hooks[command] = std::move(hook);
}

bool FakeViciServer::tunnelUp() const
{
    std::lock_guard lock(m_mutex);
    return m_tunnelUp;
}

void FakeViciServer::setTunnelUp(bool up)
{
    std::lock_guard lock(m_mutex);
    m_tunnelUp = up;
}

void FakeViciServer::setListedSas(std::optional<std::vector<ViciSection>> listed)
{
    std::lock_guard lock(m_mutex);
    m_listedSas = std::move(listed);
}

void FakeViciServer::reply(Client& client, const FakeAnswer& answer)
{
    switch (answer.kind) {
    case FakeAnswer::Kind::Message:
        client.send({ ViciPacketType::CommandResponse, "", answer.message });
        break;
    case FakeAnswer::Kind::Raw:
        client.write(answer.raw);
        break;
    case FakeAnswer::Kind::Close:
    case FakeAnswer::Kind::Silence:
        break;
    }
}

void FakeViciServer::setAnswer(const std::string& command, FakeAnswer answer)
{
    std::lock_guard lock(m_mutex);
    m_answers[command] = std::move(answer);
}

std::vector<FakeRequest> FakeViciServer::requests() const
{
    std::lock_guard lock(m_mutex);
    return m_requests;
}

std::vector<std::string> FakeViciServer::commands() const
{
    std::vector<std::string> commands;
    for (const auto& request : requests())
        commands.push_back(request.command);
    return commands;
}

void FakeViciServer::emit(const std::string& event, const ViciSection& message)
{
    emitRaw(event, std::get<std::string>(vpn::encodePacket({ ViciPacketType::Event, event, message })));
}

void FakeViciServer::emitRaw(const std::string& event, const std::string& bytes)
{
    std::vector<std::shared_ptr<Client>> clients;
    {
        std::lock_guard lock(m_mutex);
        for (const auto& client : m_clients) {
            if (client->events.count(event))
                clients.push_back(client);
        }
    }
    for (const auto& client : clients)
        client->write(bytes);
}

bool FakeViciServer::waitForRequests(const std::string& command, std::size_t count)
{
    std::unique_lock lock(m_mutex);
    return m_changed.wait_for(lock, std::chrono::seconds(10), [&] {
        return static_cast<std::size_t>(std::count_if(m_requests.begin(), m_requests.end(),
                   [&](const FakeRequest& request) { return request.command == command; }))
            >= count;
    });
}

bool FakeViciServer::waitForRegistration(const std::string& event)
{
    std::unique_lock lock(m_mutex);
    return m_changed.wait_for(lock, std::chrono::seconds(10), [&] {
        return std::any_of(m_clients.begin(), m_clients.end(), [&](const auto& client) { return client->events.count(event) > 0; });
    });
}

void FakeViciServer::closeConnections()
{
    std::lock_guard lock(m_mutex);
    closeConnectionsLocked();
}

void FakeViciServer::closeConnectionsLocked()
{
    for (const auto& client : m_clients)
        ::shutdown(client->socket.get(), SHUT_RDWR);
    m_clients.clear();
}

ViciSection updownEvent(bool up, const std::string& connection)
{
    ViciSection message;
    message.set("up", up ? "yes" : "no");
    message.add(connection).set("state", up ? "ESTABLISHED" : "DELETING");
    return message;
}

}
