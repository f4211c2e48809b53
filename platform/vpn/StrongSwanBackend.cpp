#include "platform/vpn/StrongSwanBackend.h"

#include "platform/dispatch/GlobalQueue.h"
#include "platform/foundation/Log.h"
#include "platform/vpn/StartableTunnel.h"

namespace vpn {

namespace {

constexpr const char* kEvents[] = { "ike-updown", "child-updown", "ike-rekey", "child-rekey" };

bool isUp(Status status)
{
    return status == Status::Connecting || status == Status::Connected || status == Status::Reasserting;
}

std::string text(const keychain::Secret& secret)
{
    return { secret.bytes().begin(), secret.bytes().end() };
}

// The phone's built-in client: IKEv1 main mode with a pre-shared key, then XAuth with the
// user name and password, an address from the peer's pool and all traffic through the tunnel.
// Dead-peer detection notices a peer that went away without a word.
ViciSection connection(const StartableTunnel& tunnel, const StrongSwanTimings& timings)
{
    ViciSection arguments;
    auto& ike = arguments.add(StrongSwanBackend::kConnectionName);
    ike.set("version", "1").setList("remote_addrs", { tunnel.serverAddress }).setList("vips", { "0.0.0.0" });
    ike.set("dpd_delay", std::to_string(timings.deadPeerDelay.count()) + "s")
        .set("dpd_timeout", std::to_string(timings.deadPeerTimeout.count()) + "s");
    ike.add("local").set("auth", "psk");
    ike.add("local-xauth").set("auth", "xauth").set("xauth_id", tunnel.username);
    ike.add("remote").set("auth", "psk");
    ike.add("children").add(StrongSwanBackend::kConnectionName).setList("remote_ts", { "0.0.0.0/0" });
    return arguments;
}

// Each secret has a fixed id, so loading it again replaces the one of the previous start.
ViciSection sharedSecret(const char* type, const std::string& id, const keychain::Secret& secret, const std::string& owner)
{
    ViciSection arguments;
    arguments.set("type", type).set("id", id).set("data", text(secret)).setList("owners", { owner });
    return arguments;
}

// A command's error, or the daemon's refusal in its "errmsg".
std::optional<std::string> failure(const ViciResult<ViciSection>& answer)
{
    if (auto* error = std::get_if<ViciError>(&answer))
        return error->reason;
    const auto& message = std::get<ViciSection>(answer);
    if (auto* success = message.value("success"); success && *success == "yes")
        return std::nullopt;
    auto* reason = message.value("errmsg");
    return reason ? *reason : "the daemon refused without a reason";
}

Error unreachable(const std::string& reason)
{
    return { ErrorCode::ConnectionFailed, "The VPN service cannot be reached: " + reason };
}

}

StrongSwanBackend::StrongSwanBackend(std::filesystem::path socket, ConfigurationFile file, keychain::Keychain& keychain,
    StrongSwanTimings timings)
    : m_socket(std::move(socket))
    , m_file(std::move(file))
    , m_keychain(keychain)
    , m_timings(timings)
{
    auto saved = m_file.read().configuration;
    if (saved && saved->enabled)
        m_status = Status::Disconnected;
}

StrongSwanBackend::~StrongSwanBackend()
{
    std::thread reader;
    {
        std::lock_guard lock(m_mutex);
        // The reader ends on the shutdown below; nobody is left to hear what it would report.
        m_handler = {};
        m_closing = true;
        if (m_events)
            m_events->shutdown();
        reader = std::move(m_eventReader);
    }
    if (reader.joinable())
        reader.join();
}

ViciDeadline StrongSwanBackend::commandDeadline() const
{
    return std::chrono::steady_clock::now() + m_timings.command;
}

LoadResult StrongSwanBackend::load()
{
    return m_file.read();
}

std::optional<Error> StrongSwanBackend::save(const Configuration& configuration)
{
    if (!m_file.write(configuration))
        return Error { ErrorCode::ConfigurationReadWriteFailed, "The VPN configuration could not be saved." };
    std::lock_guard lock(m_mutex);
    if (configuration.enabled && m_status == Status::Invalid)
        m_status = Status::Disconnected;
    return std::nullopt;
}

std::optional<Error> StrongSwanBackend::startTunnel()
{
    auto current = status();
    if (isUp(current))
        return std::nullopt;
    if (current == Status::Invalid)
        return Error { ErrorCode::ConfigurationInvalid, "The VPN configuration is invalid." };
    auto tunnel = readStartableTunnel(m_file, m_keychain);
    if (auto* error = std::get_if<Error>(&tunnel))
        return *error;
    const auto& settings = std::get<StartableTunnel>(tunnel);

    if (auto error = listenForEvents())
        return unreachable(error->reason);
    auto opened = ViciConnection::open(m_socket, commandDeadline());
    if (auto* error = std::get_if<ViciError>(&opened))
        return unreachable(error->reason);
    auto& control = std::get<ViciConnection>(opened);
    std::string name = kConnectionName;
    std::pair<const char*, ViciSection> loads[] = {
        { "load-conn", connection(settings, m_timings) },
        { "load-shared", sharedSecret("IKE", name + "-psk", settings.sharedSecret, settings.serverAddress) },
        { "load-shared", sharedSecret("XAUTH", name + "-xauth", settings.password, settings.username) },
    };
    for (const auto& [command, arguments] : loads) {
        if (auto reason = failure(control.request(command, arguments, commandDeadline())))
            return Error { ErrorCode::ConnectionFailed, std::string("The VPN service refused ") + command + ": " + *reason };
    }

    changeStatus(Status::Connecting);
    enqueue(&StrongSwanBackend::negotiate);
    return std::nullopt;
}

void StrongSwanBackend::enqueue(void (StrongSwanBackend::*operation)())
{
    {
        std::lock_guard lock(m_mutex);
        m_operations.push_back(operation);
        if (m_runningOperations)
            return;
        m_runningOperations = true;
    }
    dispatch::globalQueue().async([weak = weak_from_this()] {
        if (auto self = weak.lock())
            self->runQueuedOperations();
    });
}

void StrongSwanBackend::runQueuedOperations()
{
    while (true) {
        void (StrongSwanBackend::*operation)();
        {
            std::lock_guard lock(m_mutex);
            if (m_operations.empty()) {
                m_runningOperations = false;
                return;
            }
            operation = m_operations.front();
            m_operations.pop_front();
        }
        (this->*operation)();
    }
}

void StrongSwanBackend::negotiate()
{
    auto timeout = m_timings.negotiation;
    ViciSection arguments;
    arguments.set("child", kConnectionName).set("ike", kConnectionName).set("timeout", std::to_string(timeout.count()));
    // The daemon answers at its own timeout; the socket waits a little longer for that answer.
    auto deadline = std::chrono::steady_clock::now() + timeout + m_timings.command;
    auto opened = ViciConnection::open(m_socket, commandDeadline());
    std::optional<std::string> reason;
    if (auto* error = std::get_if<ViciError>(&opened))
        reason = error->reason;
    else
        reason = failure(std::get<ViciConnection>(opened).request("initiate", arguments, deadline));
    if (!reason) {
        // The up event may have come first, and a stop after it: only a start still waiting
        // turns connected here.
        changeStatus(Status::Connected, Status::Connecting);
        return;
    }
    foundation::systemLog("vpn: the tunnel could not be brought up: " + *reason);
    // Waiting has ended, the attempt has not: without this the daemon would go on trying.
    terminate();
    changeStatus(Status::Disconnected);
}

void StrongSwanBackend::stopTunnel()
{
    auto current = status();
    if (current != Status::Connected && current != Status::Reasserting)
        return;
    changeStatus(Status::Disconnecting);
    enqueue(&StrongSwanBackend::terminateAndDisconnect);
}

// A start that came in since the stop keeps its own status.
void StrongSwanBackend::terminateAndDisconnect()
{
    terminate();
    changeStatus(Status::Disconnected, Status::Disconnecting);
}

void StrongSwanBackend::terminate()
{
    ViciSection arguments;
    arguments.set("ike", kConnectionName).set("timeout", std::to_string(m_timings.command.count()));
    auto opened = ViciConnection::open(m_socket, commandDeadline());
    std::optional<std::string> reason;
    if (auto* error = std::get_if<ViciError>(&opened))
        reason = error->reason;
    else
        reason = failure(std::get<ViciConnection>(opened).request("terminate", arguments, commandDeadline()));
    if (reason)
        foundation::systemLog("vpn: terminating the tunnel: " + *reason);
}

std::optional<ViciError> StrongSwanBackend::listenForEvents()
{
    std::lock_guard lock(m_mutex);
    if (m_events)
        return std::nullopt;
    // A reader that saw the daemon go has cleared m_events and is ending.
    if (m_eventReader.joinable())
        m_eventReader.join();
    auto opened = ViciConnection::open(m_socket, commandDeadline());
    if (auto* error = std::get_if<ViciError>(&opened))
        return *error;
    auto events = std::make_shared<ViciConnection>(std::move(std::get<ViciConnection>(opened)));
    for (const char* event : kEvents) {
        if (auto error = events->registerEvent(event, commandDeadline()))
            return error;
    }
    m_events = events;
    m_eventReader = std::thread([this, events] {
        while (true) {
            auto received = events->receive(ViciDeadline::max());
            if (auto* packet = std::get_if<ViciPacket>(&received)) {
                if (packet->type == ViciPacketType::Event)
                    handleEvent(*packet);
                continue;
            }
            if (!closing())
                foundation::systemLog("vpn: lost the daemon's events: " + std::get<ViciError>(received).reason);
            break;
        }
        Status current;
        {
            std::lock_guard lock(m_mutex);
            if (m_events == events)
                m_events.reset();
            current = m_status;
        }
        if (isUp(current) || current == Status::Disconnecting)
            changeStatus(Status::Disconnected);
    });
    return std::nullopt;
}

void StrongSwanBackend::handleEvent(const ViciPacket& event)
{
    // Other connections of the same daemon are none of this service's business.
    if (!event.message.section(kConnectionName))
        return;
    auto* up = event.message.value("up");
    bool isUpEvent = up && *up == "yes";
    if (event.name == "child-updown") {
        changeStatus(isUpEvent ? Status::Connected : Status::Disconnected);
    } else if (event.name == "ike-updown") {
        if (!isUpEvent)
            changeStatus(Status::Disconnected);
    } else if (event.name == "ike-rekey" || event.name == "child-rekey") {
        // The daemon reports a rekey once it is done: the tunnel reasserted and holds again.
        if (status() == Status::Connected) {
            changeStatus(Status::Reasserting);
            changeStatus(Status::Connected);
        }
    }
}

bool StrongSwanBackend::closing() const
{
    std::lock_guard lock(m_mutex);
    return m_closing;
}

Status StrongSwanBackend::status() const
{
    std::lock_guard lock(m_mutex);
    return m_status;
}

void StrongSwanBackend::setStatusHandler(std::function<void(Status)> handler)
{
    std::lock_guard lock(m_mutex);
    m_handler = std::move(handler);
}

void StrongSwanBackend::changeStatus(Status to, std::optional<Status> onlyFrom)
{
    std::function<void(Status)> handler;
    {
        std::lock_guard lock(m_mutex);
        if (m_status == to || (onlyFrom && m_status != *onlyFrom))
            return;
        m_status = to;
        handler = m_handler;
    }
    if (handler)
        handler(to);
}

}
