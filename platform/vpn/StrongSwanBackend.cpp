#include "platform/vpn/StrongSwanBackend.h"

#include "platform/foundation/Log.h"

#include <algorithm>

namespace vpn {

namespace {

// Rekeys are left out: they keep the tunnel up and change nothing here.
const std::vector<std::string> kEvents = { "ike-updown", "child-updown" };
const std::string kSharedSecretIds[] = { std::string(StrongSwanBackend::kConnectionName) + "-psk",
    std::string(StrongSwanBackend::kConnectionName) + "-xauth" };

bool isUp(Status status)
{
    return status == Status::Connecting || status == Status::Connected || status == Status::Reasserting;
}

bool isEstablished(Status status)
{
    return status == Status::Connected || status == Status::Reasserting;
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
    auto& child = ike.add("children").add(StrongSwanBackend::kConnectionName);
    child.setList("remote_ts", { "0.0.0.0/0" });
    // Each lives on for a minute after its rekey is due, so a rekey delayed by a busy machine
    // never lets one expire; no random jitter, so the timings stay as given.
    auto seconds = [](std::chrono::seconds span) { return std::to_string(span.count()) + "s"; };
    constexpr std::chrono::seconds kOverTime(60);
    if (auto rekey = timings.childRekey; rekey.count() > 0)
        child.set("rekey_time", seconds(rekey)).set("life_time", seconds(rekey + kOverTime)).set("rand_time", "0s");
    if (auto reauthentication = timings.ikeReauthentication; reauthentication.count() > 0)
        ike.set("rekey_time", seconds(reauthentication)).set("over_time", seconds(kOverTime)).set("rand_time", "0s");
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
    , m_connections(m_socket)
    , m_events(m_socket, kEvents, m_timings.command,
          { .registered = [this] { queueRefresh(); },
              .event = [this](const ViciPacket& event) { handleEvent(event); },
              // A daemon that refuses registrations is asked what became of the tunnel; one
              // that sends rubbish can no longer be told what happens to it.
              .lost =
                  [this](const ViciError& error) {
                      if (error.malformed)
                          m_commands.async([this] { dropAfterLostEvents(); });
                      else
                          queueRefresh();
                  },
              .keepListening = [this] { return isUp(status()) || status() == Status::Disconnecting; } })
{
    auto saved = m_file.read().configuration;
    if (saved && saved->enabled)
        m_status = Status::Disconnected;
    // A tunnel an earlier run left up is still up: the daemon, not the file, knows.
    auto state = readState();
    auto* found = std::get_if<TunnelState>(&state);
    if (!found)
        return;
    if (*found == TunnelState::Down) {
        unloadLeftovers();
        return;
    }
    if (*found == TunnelState::Connecting) {
        // A start of a process that ended while negotiating: connecting until the daemon
        // settles it, and no longer than a start of this one would wait.
        m_status = Status::Connecting;
        m_foundNegotiating = true;
        m_settlingSince = std::chrono::steady_clock::now();
        m_commands.after(m_timings.negotiation, [this] { queueRefresh(); });
    } else {
        m_status = Status::Connected;
    }
    m_events.startListening();
}

StrongSwanBackend::~StrongSwanBackend()
{
    {
        std::lock_guard lock(m_mutex);
        // Nobody is left to hear what the threads below would still report.
        m_handler = {};
    }
    // Whatever the command thread waits for the daemon to answer, it stops waiting now.
    m_connections.cutAll();
    m_events.stop();
    m_commands.stop();
    // An attempt still negotiating, or a stop asked for, is ended here: the tunnel outlives
    // the application only when it was left up, and nothing of ours stays loaded otherwise.
    auto left = status();
    if (left == Status::Connecting || left == Status::Disconnecting) {
        m_quitBy = std::chrono::steady_clock::now() + m_timings.quit;
        m_connections.allowAgain();
        takeDown();
    }
}

ViciDeadline StrongSwanBackend::commandDeadline() const
{
    auto deadline = std::chrono::steady_clock::now() + m_timings.command;
    return m_quitBy ? std::min(deadline, *m_quitBy) : deadline;
}

ViciResult<TunnelState> StrongSwanBackend::readState()
{
    auto deadline = commandDeadline();
    auto opened = m_connections.open(deadline);
    if (auto* error = std::get_if<ViciError>(&opened))
        return *error;
    return readTunnelState(*std::get<std::shared_ptr<ViciConnection>>(opened), kConnectionName, deadline);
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
    auto read = readStartableTunnel(m_file, m_keychain);
    if (auto* error = std::get_if<Error>(&read))
        return *error;
    auto& tunnel = std::get<StartableTunnel>(read);

    std::unique_lock commands(m_commandMutex, std::try_to_lock);
    if (!commands.owns_lock()) {
        // A command is under way (a stop's take-down, a read of the daemon's state): the
        // caller does not wait for it. The start follows it on the command thread and reports
        // its outcome through the status alone.
        if (changeStatus(Status::Connecting, { Status::Disconnected, Status::Disconnecting }))
            m_commands.async([this, tunnel] { startQueued(tunnel); });
        return std::nullopt;
    }
    if (isUp(status()))
        return std::nullopt;
    if (auto error = prepare(tunnel, Earlier::Unloaded))
        return error;
    changeStatus(Status::Connecting);
    commands.unlock();
    m_commands.async([this] { negotiate(); });
    return std::nullopt;
}

std::optional<Error> StrongSwanBackend::prepare(const StartableTunnel& tunnel, Earlier earlier)
{
    if (auto error = m_events.listen()) {
        if (earlier == Earlier::MayBeLoaded && !going())
            unload();
        return unreachable(error->reason);
    }
    return loadIntoDaemon(tunnel);
}

void StrongSwanBackend::startQueued(const StartableTunnel& tunnel)
{
    std::lock_guard commands(m_commandMutex);
    if (status() != Status::Connecting)
        return;
    // A stop this start followed left the unloads to it (finishStop).
    if (auto error = prepare(tunnel, Earlier::MayBeLoaded)) {
        if (going())
            return;
        foundation::systemLog("vpn: the tunnel cannot start: " + error->localizedDescription);
        changeStatus(Status::Disconnected, { Status::Connecting });
        return;
    }
    negotiateLocked();
}

// Called with m_commandMutex held. A refused load leaves nothing of this start in the daemon.
std::optional<Error> StrongSwanBackend::loadIntoDaemon(const StartableTunnel& settings)
{
    auto opened = m_connections.open(commandDeadline());
    if (auto* error = std::get_if<ViciError>(&opened)) {
        foundation::systemLog("vpn: the tunnel cannot start: " + error->reason);
        return unreachable(error->reason);
    }
    auto& control = *std::get<std::shared_ptr<ViciConnection>>(opened);
    std::pair<const char*, ViciSection> loads[] = {
        { "load-conn", connection(settings, m_timings) },
        { "load-shared", sharedSecret("IKE", kSharedSecretIds[0], settings.sharedSecret, settings.serverAddress) },
        { "load-shared", sharedSecret("XAUTH", kSharedSecretIds[1], settings.password, settings.username) },
    };
    for (const auto& [command, arguments] : loads) {
        if (auto reason = failure(control.request(command, arguments, commandDeadline()))) {
            foundation::systemLog(std::string("vpn: the daemon refused ") + command + ": " + *reason);
            if (!going())
                unload();
            return Error { ErrorCode::ConnectionFailed, std::string("The VPN service refused ") + command + ": " + *reason };
        }
    }
    return std::nullopt;
}

void StrongSwanBackend::negotiate()
{
    std::lock_guard commands(m_commandMutex);
    negotiateLocked();
}

void StrongSwanBackend::negotiateLocked()
{
    auto timeout = m_timings.negotiation;
    ViciSection arguments;
    arguments.set("child", kConnectionName).set("ike", kConnectionName).set("timeout", std::to_string(timeout.count()));
    // The daemon answers at its own timeout; the socket waits a little longer for that answer.
    auto deadline = std::chrono::steady_clock::now() + timeout + m_timings.command;
    auto opened = m_connections.open(commandDeadline());
    std::optional<std::string> reason;
    if (auto* error = std::get_if<ViciError>(&opened))
        reason = error->reason;
    else
        reason = failure(std::get<std::shared_ptr<ViciConnection>>(opened)->request("initiate", arguments, deadline));
    // Connected only while someone hears the daemon's events: the events may have been cut
    // while the peer was negotiating.
    if (!reason) {
        if (auto lost = m_events.listen())
            reason = "no events from the daemon: " + lost->reason;
    }
    if (!reason) {
        changeStatus(Status::Connected, { Status::Connecting });
        return;
    }
    // The backend is going: its end takes the attempt down without waiting for the peer.
    if (going())
        return;
    foundation::systemLog("vpn: the tunnel could not be brought up: " + *reason);
    // Waiting has ended, the attempt has not: without this the daemon would go on trying.
    takeDown();
    changeStatus(Status::Disconnected);
}

void StrongSwanBackend::stopTunnel()
{
    // Read and changed in one step: a drop that came first has already said disconnected,
    // and a stop after it changes nothing.
    if (changeStatus(Status::Disconnecting, { Status::Connected, Status::Reasserting }))
        m_commands.async([this] { finishStop(); });
}

void StrongSwanBackend::finishStop()
{
    std::lock_guard commands(m_commandMutex);
    // A start that came in since the stop has loaded what it needs, or will, and keeps its
    // own status.
    if (status() != Status::Disconnecting) {
        terminate();
        return;
    }
    takeDown();
    if (!going())
        changeStatus(Status::Disconnected, { Status::Disconnecting });
}

void StrongSwanBackend::refresh()
{
    std::lock_guard commands(m_commandMutex);
    {
        std::lock_guard lock(m_mutex);
        m_refreshQueued = false;
    }
    // A daemon that closed one connection usually answers the next.
    ViciResult<TunnelState> read = ViciError {};
    for (int attempt = 0; attempt < 3 && std::holds_alternative<ViciError>(read) && !going(); ++attempt)
        read = readState();
    if (going())
        return;
    if (auto* error = std::get_if<ViciError>(&read)) {
        // A tunnel whose state nobody can tell is taken down as far as the daemon still lets
        // it; a start still negotiating hears of its outcome itself. The negotiation found at
        // construction has nobody to hear it: once it has had a start's time, it is over.
        bool attemptOver = m_foundNegotiating && m_settlingSince
            && std::chrono::steady_clock::now() - *m_settlingSince >= m_timings.negotiation;
        if (isEstablished(status()) || attemptOver) {
            foundation::systemLog("vpn: the daemon cannot be asked about the tunnel: " + error->reason);
            takeDownAndReport();
        }
        return;
    }
    auto state = std::get<TunnelState>(read);
    bool negotiating = state == TunnelState::Settling || state == TunnelState::Connecting;
    if (!negotiating && !m_foundNegotiating)
        m_settlingSince.reset();
    // A tunnel found up is taken only when none is being started: a start's own negotiation
    // reports its outcome, and until then what the daemon carries may be the SA of a stop
    // still waiting to run. Whoever took it listens for what becomes of it.
    if (state == TunnelState::Carrying) {
        bool taken = m_foundNegotiating ? changeStatus(Status::Connected, { Status::Connecting })
                                        : changeStatus(Status::Connected, { Status::Disconnected });
        m_foundNegotiating = false;
        m_settlingSince.reset();
        if (taken)
            m_events.startListening();
        return;
    }
    // A start under way or a stop decides its own outcome.
    if (!isEstablished(status()) && !m_foundNegotiating)
        return;
    // A renegotiation under way, or the negotiation found at construction, gets as long as a
    // start's negotiation before the tunnel counts as gone; the daemon is asked again when
    // that time is up, in case no event comes.
    if (negotiating) {
        auto now = std::chrono::steady_clock::now();
        if (!m_settlingSince) {
            m_settlingSince = now;
            m_commands.after(m_timings.negotiation, [this] { queueRefresh(); });
            return;
        }
        if (now - *m_settlingSince < m_timings.negotiation)
            return;
        foundation::systemLog("vpn: the tunnel's renegotiation did not end");
    } else {
        foundation::systemLog("vpn: the tunnel went down");
    }
    takeDownAndReport();
}

void StrongSwanBackend::takeDownAndReport()
{
    takeDown();
    if (std::exchange(m_foundNegotiating, false))
        changeStatus(Status::Disconnected, { Status::Connecting });
    else
        changeStatus(Status::Disconnected, { Status::Connected, Status::Reasserting });
}

// A tunnel nobody hears from could go down unseen: take it down, so status and tunnel agree.
void StrongSwanBackend::dropAfterLostEvents()
{
    std::lock_guard commands(m_commandMutex);
    if (!isEstablished(status()))
        return;
    takeDown();
    if (!going())
        changeStatus(Status::Disconnected, { Status::Connected, Status::Reasserting });
}

void StrongSwanBackend::takeDown()
{
    m_settlingSince.reset();
    terminate();
    unload();
}

void StrongSwanBackend::terminate()
{
    ViciSection arguments;
    arguments.set("ike", kConnectionName).set("timeout", std::to_string(m_timings.command.count()));
    // As for initiate: the daemon answers at its own timeout, the socket waits longer. At the
    // backend's end the daemon is not to wait for the peer, and half the time left is kept
    // for the unloads.
    auto deadline = commandDeadline() + m_timings.command;
    if (m_quitBy) {
        arguments.set("force", "yes");
        deadline = *m_quitBy - m_timings.quit / 2;
    }
    auto opened = m_connections.open(commandDeadline());
    std::optional<std::string> reason;
    if (auto* error = std::get_if<ViciError>(&opened))
        reason = error->reason;
    else
        reason = failure(std::get<std::shared_ptr<ViciConnection>>(opened)->request("terminate", arguments, deadline));
    if (reason)
        foundation::systemLog("vpn: terminating the tunnel: " + *reason);
}

void StrongSwanBackend::unload()
{
    auto opened = m_connections.open(commandDeadline());
    if (auto* error = std::get_if<ViciError>(&opened)) {
        foundation::systemLog("vpn: unloading the connection: " + error->reason);
        return;
    }
    auto& control = *std::get<std::shared_ptr<ViciConnection>>(opened);
    ViciSection connection;
    connection.set("name", kConnectionName);
    std::pair<const char*, ViciSection> unloads[] = { { "unload-conn", connection }, { "unload-shared", {} }, { "unload-shared", {} } };
    unloads[1].second.set("id", kSharedSecretIds[0]);
    unloads[2].second.set("id", kSharedSecretIds[1]);
    for (const auto& [command, arguments] : unloads) {
        if (auto reason = failure(control.request(command, arguments, commandDeadline())))
            foundation::systemLog(std::string("vpn: ") + command + ": " + *reason);
    }
}

// Asks first, so that a launch with nothing of ours loaded changes nothing and logs nothing.
void StrongSwanBackend::unloadLeftovers()
{
    auto opened = m_connections.open(commandDeadline());
    if (std::holds_alternative<ViciError>(opened))
        return;
    auto& control = *std::get<std::shared_ptr<ViciConnection>>(opened);
    auto lists = [&](const char* command, const char* list, std::initializer_list<std::string> ours) {
        auto answer = control.request(command, {}, commandDeadline());
        auto* message = std::get_if<ViciSection>(&answer);
        auto* items = message ? message->list(list) : nullptr;
        return items && std::ranges::any_of(ours, [&](const auto& item) { return std::ranges::find(*items, item) != items->end(); });
    };
    if (!lists("get-conns", "conns", { kConnectionName }) && !lists("get-shared", "keys", { kSharedSecretIds[0], kSharedSecretIds[1] }))
        return;
    foundation::systemLog("vpn: unloading what an earlier run left in the daemon");
    unload();
}

void StrongSwanBackend::queueRefresh()
{
    {
        std::lock_guard lock(m_mutex);
        if (m_refreshQueued)
            return;
        m_refreshQueued = true;
    }
    m_commands.async([this] { refresh(); });
}

void StrongSwanBackend::handleEvent(const ViciPacket& event)
{
    // Other connections of the same daemon are none of this service's business. Which of
    // its SAs went up or down says little (a re-authentication takes down an old IKE SA of a
    // tunnel that stays up): the daemon's list of SAs decides.
    if (event.message.section(kConnectionName))
        queueRefresh();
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

bool StrongSwanBackend::changeStatus(Status to, std::initializer_list<Status> onlyFrom)
{
    std::function<void(Status)> handler;
    {
        std::lock_guard lock(m_mutex);
        if (m_status == to)
            return false;
        if (onlyFrom.size() && std::find(onlyFrom.begin(), onlyFrom.end(), m_status) == onlyFrom.end())
            return false;
        m_status = to;
        handler = m_handler;
    }
    if (handler)
        handler(to);
    return true;
}

}
