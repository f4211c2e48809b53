#pragma once

#include "platform/dispatch/SerialThread.h"
#include "platform/keychain/Keychain.h"
#include "platform/vpn/Backend.h"
#include "platform/vpn/ConfigurationFile.h"
#include "platform/vpn/StartableTunnel.h"
#include "platform/vpn/ViciConnectionGuard.h"
#include "platform/vpn/ViciEventWatcher.h"
#include "platform/vpn/ViciTunnelState.h"

#include <chrono>
#include <filesystem>
#include <mutex>
#include <optional>

namespace vpn {

struct StrongSwanTimings {
    // Connecting to the control socket and each command but the negotiation.
    std::chrono::milliseconds command { std::chrono::seconds(5) };
    // How long a start waits for the peer before it gives the attempt up.
    std::chrono::milliseconds negotiation { std::chrono::seconds(20) };
    // How long the backend's end may wait for the daemon to end an attempt and unload it, so
    // that leaving the application stays well within a second.
    std::chrono::milliseconds quit { 500 };
    // Dead-peer detection: a check after this long without a packet from the peer, and the
    // tunnel given up when the peer stays silent this long.
    std::chrono::seconds deadPeerDelay { 10 };
    std::chrono::seconds deadPeerTimeout { 30 };
    // How often the CHILD_SA is rekeyed and the IKE SA re-authenticated; zero leaves the
    // daemon's defaults (hours). Only tests shorten them, to see several in one run.
    std::chrono::seconds childRekey { 0 };
    std::chrono::seconds ikeReauthentication { 0 };
};

// The VPN service on an IKE daemon (charon) reached over its VICI control socket. The
// configuration is kept in a file as the simulated service keeps it; only a start resolves
// the keychain references, and the secrets then go to the daemon over the socket alone.
//
// The status is the daemon's: read (list-sas) at construction, so a relaunch finds a tunnel
// still up (or still negotiating a start, whose outcome is then reported as a start's, and
// which counts as failed once it has had a start's time and the daemon cannot tell), and
// again whenever the event connection is registered or the daemon reports the connection up
// or down. Found down at construction, whatever of ours an earlier process left loaded is
// unloaded. While the tunnel is up somebody listens to the daemon's events, or keeps trying to.
// A rekey or a re-authentication keeps the tunnel up and changes nothing, unless it leaves no
// child carrying traffic for as long as a start may negotiate.
// A start loads the connection (IKEv1, pre-shared key plus XAuth, an address from the peer)
// and both secrets and goes connecting; the negotiation and every other command that changes
// the daemon's state run one after another on a thread of their own, and a start that comes
// while one of them is under way waits its turn there, not on the caller's thread. Whenever
// the tunnel goes down here (a stop, a failed start, a drop) it is terminated and the
// connection and its secrets are unloaded. A tunnel still up when the backend goes stays up
// with what it needs; an attempt still negotiating, or a tunnel being stopped, is ended and
// unloaded then, within a short bound whatever the daemon does: the backend's end never waits
// for a negotiation. No lock is held across the daemon's socket: status() never waits on it.
class StrongSwanBackend final : public Backend {
public:
    // The daemon's own control socket when none is named.
    static constexpr const char* kSystemSocket = "/var/run/charon.vici";
    // The name of the connection, its child and its secrets in the daemon.
    static constexpr const char* kConnectionName = "zavro";

    StrongSwanBackend(std::filesystem::path socket, ConfigurationFile file, keychain::Keychain& keychain,
        StrongSwanTimings timings = {});
    ~StrongSwanBackend() override;

    LoadResult load() override;
    std::optional<Error> save(const Configuration& configuration) override;
    std::optional<Error> startTunnel() override;
    void stopTunnel() override;
    Status status() const override;
    void setStatusHandler(std::function<void(Status)> handler) override;

private:
    ViciDeadline commandDeadline() const;
    ViciResult<TunnelState> readState();
    // What of ours the daemon may hold before a start.
    enum class Earlier { Unloaded, MayBeLoaded };
    // Registers for the events and loads the connection and its secrets; a start that fails
    // leaves nothing of ours loaded. With m_commandMutex held.
    std::optional<Error> prepare(const StartableTunnel& tunnel, Earlier earlier);
    std::optional<Error> loadIntoDaemon(const StartableTunnel& tunnel);
    // On the command thread.
    void startQueued(const StartableTunnel& tunnel);
    void negotiate();
    // Negotiates the start prepared with m_commandMutex held.
    void negotiateLocked();
    void finishStop();
    void refresh();
    void dropAfterLostEvents();
    // The tunnel reported up, or the negotiation found at construction, is over: it is taken
    // down and reported disconnected. With m_commandMutex held.
    void takeDownAndReport();
    // Ends the connection's SAs, then unloads it and its secrets. With m_commandMutex held.
    void takeDown();
    void terminate();
    void unload();
    // A connection or secrets of ours that an earlier process left while no tunnel is up.
    void unloadLeftovers();
    // Reads the daemon's state on the command thread, once for any number of reasons queued.
    void queueRefresh();
    void handleEvent(const ViciPacket& event);
    // Whether the backend is going: its end, not the command thread, settles what is under way.
    bool going() const { return m_connections.isCut(); }
    // Reports the new status unless it is the current one, or the current one is not among
    // `onlyFrom` (when given); true when it changed.
    bool changeStatus(Status to, std::initializer_list<Status> onlyFrom = {});

    const std::filesystem::path m_socket;
    const ConfigurationFile m_file;
    keychain::Keychain& m_keychain;
    const StrongSwanTimings m_timings;

    mutable std::mutex m_mutex;
    Status m_status { Status::Invalid };
    std::function<void(Status)> m_handler;
    bool m_refreshQueued { false };
    // Since when the daemon has shown the tunnel renegotiating without a child carrying
    // traffic, or negotiating the start found at construction. On the command thread only.
    std::optional<std::chrono::steady_clock::time_point> m_settlingSince;
    // The daemon was negotiating a start of an earlier process at construction; its outcome
    // is reported as a start's. On the command thread only, once constructed.
    bool m_foundNegotiating { false };
    // Set once the command thread has ended, in the destructor: how long its last take-down
    // may wait for the daemon.
    std::optional<ViciDeadline> m_quitBy;
    // Held by every exchange that changes what the daemon holds, so a start's loads and an
    // unload never interleave. Never taken by status().
    std::mutex m_commandMutex;
    ViciConnectionGuard m_connections;
    dispatch::SerialThread m_commands;
    ViciEventWatcher m_events;
};

}
