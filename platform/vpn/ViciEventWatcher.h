#pragma once

#include "platform/vpn/ViciConnection.h"

#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace vpn {

// Listens to the daemon's events on a connection and a thread of its own. When the daemon
// closes the connection, or a registration fails, the watcher registers again for as long as
// its owner wants events, pausing longer after each failed round up to a bound, so nothing the
// owner relies on waits for a reader that is ending. Its lock is never held across a connect,
// a send or a receive, and no handler runs under it.
class ViciEventWatcher {
public:
    struct Handlers {
        // Registered, the first time or again: what happened while nobody listened is unknown.
        std::function<void()> registered;
        std::function<void(const ViciPacket&)> event;
        // Listening ended or could not begin although it was wanted: a round of registrations
        // was refused (the watcher tries again after a pause while it is still wanted), or the
        // daemon sent something that is no packet.
        std::function<void(const ViciError&)> lost;
        // Asked when the daemon closed the connection or a round of registrations failed:
        // whether to register again.
        std::function<bool()> keepListening;
    };

    ViciEventWatcher(std::filesystem::path socket, std::vector<std::string> events, std::chrono::milliseconds timeout, Handlers handlers);
    ~ViciEventWatcher();

    ViciEventWatcher(const ViciEventWatcher&) = delete;
    ViciEventWatcher& operator=(const ViciEventWatcher&) = delete;

    // Starts listening unless it listens already, and returns at once.
    void startListening();
    // Starts listening unless it listens already; returns once registered, or why it could not.
    std::optional<ViciError> listen();
    // Ends listening for good; handlers are not called after it returns.
    void stop();

private:
    enum class State { Idle, Wanted, Listening, Stopped };

    void run();
    // After a failed round: tells the owner and, while it still wants events, waits before
    // the next round. False when the watcher was stopped meanwhile. With m_mutex held.
    bool retryLater(std::unique_lock<std::mutex>& lock, const ViciError& failure, int failedRounds);
    std::optional<ViciError> registerWithRetries();
    std::optional<ViciError> registerOnce();
    ViciError readEvents(ViciConnection& connection);

    const std::filesystem::path m_socket;
    const std::vector<std::string> m_events;
    const std::chrono::milliseconds m_timeout;
    const Handlers m_handlers;

    std::mutex m_mutex;
    std::condition_variable m_changed;
    State m_state { State::Idle };
    // Counts finished registration attempts, so listen() knows when its own has ended.
    std::uint64_t m_attempts { 0 };
    std::optional<ViciError> m_lastFailure;
    // Held while registering or listening, so stop() can end a receive that would wait forever.
    std::shared_ptr<ViciConnection> m_connection;
    std::thread m_thread;
};

}
