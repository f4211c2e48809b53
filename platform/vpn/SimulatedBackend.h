#pragma once

#include "platform/dispatch/Clock.h"
#include "platform/keychain/Keychain.h"
#include "platform/vpn/Backend.h"
#include "platform/vpn/ConfigurationFile.h"

#include <chrono>
#include <memory>
#include <mutex>
#include <set>

namespace vpn {

// What a test can make go wrong once: an operation fails, or the next tunnel to come up is
// dropped from outside one transition delay later.
enum class Fault { LoadFails, SaveFails, StartFails, DropsOnceConnected };

// Behaves as the system's VPN service does towards the application, without a tunnel: start
// checks the saved configuration and its keychain references, goes connecting and, after the
// transition delay (on the global queue, so the process clock drives it), connected; stop goes
// disconnecting and, after the same delay, disconnected. A save leaves an invalid status as
// disconnected without a report, as nothing observable changes for the application.
class SimulatedBackend final : public Backend, public std::enable_shared_from_this<SimulatedBackend> {
public:
    SimulatedBackend(ConfigurationFile file, keychain::Keychain& keychain);

    void setTransitionDelay(dispatch::Duration delay);
    void injectFault(Fault fault);

    // What the system or the user does from outside the application.
    void reportConfigurationInvalid();
    void dropTunnel();
    void connectFromOutside();
    void reassert();

    LoadResult load() override;
    std::optional<Error> save(const Configuration& configuration) override;
    std::optional<Error> startTunnel() override;
    void stopTunnel() override;
    Status status() const override;
    void setStatusHandler(std::function<void(Status)> handler) override;

private:
    bool takeFault(Fault fault);
    std::optional<Error> checkStartable();
    void beginConnecting();
    // Moves to `to`, and after the delay to `then` unless another change came in between.
    void transition(Status to, std::optional<Status> then = std::nullopt);
    // Sets the status and reports it; with `expected`, only when no change came in since
    // that generation. Returns the new generation, or nothing when it did not apply.
    std::optional<std::uint64_t> changeStatus(Status to, std::optional<std::uint64_t> expected);

    mutable std::mutex m_mutex;
    ConfigurationFile m_file;
    keychain::Keychain& m_keychain;
    dispatch::Duration m_delay { std::chrono::milliseconds(500) };
    std::multiset<Fault> m_faults;
    Status m_status { Status::Invalid };
    std::uint64_t m_generation { 0 };
    std::function<void(Status)> m_handler;
};

}
