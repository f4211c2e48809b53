#pragma once

#include "platform/keychain/Keychain.h"
#include "platform/vpn/Backend.h"
#include "platform/vpn/ConfigurationFile.h"
#include "platform/vpn/ViciConnection.h"

#include <chrono>
#include <deque>
#include <filesystem>
#include <memory>
#include <mutex>
#include <thread>

namespace vpn {

struct StrongSwanTimings {
    // Connecting to the control socket and each command but the negotiation.
    std::chrono::milliseconds command { std::chrono::seconds(5) };
    // How long a start waits for the peer before it gives the attempt up.
    std::chrono::milliseconds negotiation { std::chrono::seconds(20) };
    // Dead-peer detection: a check after this long without a packet from the peer, and the
    // tunnel given up when the peer stays silent this long.
    std::chrono::seconds deadPeerDelay { 10 };
    std::chrono::seconds deadPeerTimeout { 30 };
};

// The VPN service on an IKE daemon (charon) reached over its VICI control socket. The
// configuration is kept in a file as the simulated service keeps it; only a start resolves
// the keychain references, and the secrets then go to the daemon over the socket alone.
//
// A start loads the connection (IKEv1, pre-shared key plus XAuth, an address from the peer)
// and both secrets, goes connecting and negotiates on the global queue; the daemon's up and
// down events move the status on, a rekey shows as reasserting. A failed or timed-out
// negotiation is terminated and ends disconnected. When the daemon goes away the status
// drops to disconnected and the next start connects to it afresh.
class StrongSwanBackend final : public Backend, public std::enable_shared_from_this<StrongSwanBackend> {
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
    // Runs negotiations and terminations on the global queue one after another, in the order
    // they were asked for, so a stop's termination never overtakes or cuts a later start.
    void enqueue(void (StrongSwanBackend::*operation)());
    void runQueuedOperations();
    ViciDeadline commandDeadline() const;
    std::optional<ViciError> listenForEvents();
    void readEvents();
    void handleEvent(const ViciPacket& event);
    void negotiate();
    void terminate();
    void terminateAndDisconnect();
    // Reports the new status unless it is the current one, or the current one is not `onlyFrom`.
    void changeStatus(Status to, std::optional<Status> onlyFrom = std::nullopt);
    bool closing() const;

    const std::filesystem::path m_socket;
    const ConfigurationFile m_file;
    keychain::Keychain& m_keychain;
    const StrongSwanTimings m_timings;

    mutable std::mutex m_mutex;
    Status m_status { Status::Invalid };
    std::function<void(Status)> m_handler;
    bool m_closing { false };
    std::deque<void (StrongSwanBackend::*)()> m_operations;
    bool m_runningOperations { false };
    // The event connection while its reader runs; the reader clears it when the daemon goes.
    std::shared_ptr<ViciConnection> m_events;
    std::thread m_eventReader;
};

}
