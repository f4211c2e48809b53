/*
 * Runs one background thread that waits for m_state to become Wanted, opens a connection and
 * registers every event, then reads events until the connection ends and goes back to Wanted or
 * Idle depending on keepListening() and the error. startListening() and listen() move Idle to
 * Wanted and wake the thread; listen() then waits for the attempt counter to move past the value
 * it saw. stop() sets Stopped, shuts down the connection held in m_connection so a blocked receive
 * returns, and joins the thread.
 */
#include "platform/vpn/ViciEventWatcher.h"

#include "platform/foundation/Log.h"

namespace vpn {

namespace {

// A daemon that closed one connection is usually there for the next; one that refuses this
// many in a row is not.
constexpr int kRegistrationAttempts = 3;
// The pause after a failed round of registrations doubles from the first to the last.
constexpr std::chrono::milliseconds kFirstPause(100);
constexpr std::chrono::milliseconds kLongestPause(5000);

}

ViciEventWatcher::ViciEventWatcher(
    std::filesystem::path socket, std::vector<std::string> events, std::chrono::milliseconds timeout, Handlers handlers)
    : m_socket(std::move(socket))
    , m_events(std::move(events))
    , m_timeout(timeout)
    , m_handlers(std::move(handlers))
    , m_thread([this] { run(); })
{
}

ViciEventWatcher::~ViciEventWatcher()
{
    stop();
}

void ViciEventWatcher::startListening()
{
    {
        std::lock_guard lock(m_mutex);
        if (m_state != State::Idle)
            return;
        m_state = State::Wanted;
    }
    m_changed.notify_all();
}

std::optional<ViciError> ViciEventWatcher::listen()
{
    std::unique_lock lock(m_mutex);
    auto attempts = m_attempts;
    if (m_state == State::Idle) {
        m_state = State::Wanted;
        m_changed.notify_all();
    }
    // Waiting on m_attempts as well as the state lets listen() return the failure of its round
    // even after the thread has already gone back to Idle; a round that was already running when
    // listen() was called also counts.
    m_changed.wait(lock, [&] { return m_state == State::Listening || m_state == State::Stopped || m_attempts != attempts; });
    if (m_state == State::Listening)
        return std::nullopt;
    if (m_state == State::Stopped)
        return ViciError { "the service is shutting down" };
    return m_lastFailure;
}

void ViciEventWatcher::stop()
{
    {
        std::lock_guard lock(m_mutex);
        m_state = State::Stopped;
        if (m_connection)
            m_connection->shutdown();
    }
    m_changed.notify_all();
    // A second stop(), from the destructor after an explicit call, finds the thread already
    // joined.
    if (m_thread.joinable())
        m_thread.join();
}

void ViciEventWatcher::run()
{
    int failedRounds = 0;
    std::unique_lock lock(m_mutex);
    while (true) {
        m_changed.wait(lock, [this] { return m_state == State::Wanted || m_state == State::Stopped; });
        if (m_state == State::Stopped)
            return;
        // The lock is released while registering, so stop() can take it and shut down m_connection
        // once registerOnce() has set it.
        lock.unlock();
        auto failure = registerWithRetries();
        lock.lock();
        // Counted whether the round failed or succeeded, so every listen() waiting for this round
        // wakes.
        ++m_attempts;
        if (m_state == State::Stopped) {
            m_changed.notify_all();
            return;
        }
        if (failure) {
            m_state = State::Idle;
            m_lastFailure = failure;
            m_connection.reset();
            m_changed.notify_all();
            if (!retryLater(lock, *failure, ++failedRounds))
                return;
            continue;
        }
        failedRounds = 0;
        m_state = State::Listening;
        // The local copy keeps the connection alive while reading without the lock; m_connection
        // stays set so stop() can still shut it down.
        auto connection = m_connection;
        m_changed.notify_all();
        lock.unlock();

        m_handlers.registered();
        auto ended = readEvents(*connection);
        // After malformed data the state becomes Idle and lost() is called; otherwise
        // keepListening() decides between Wanted, which registers again at once with no pause, and
        // Idle.
        bool keep = !ended.malformed && m_handlers.keepListening();

        lock.lock();
        m_connection.reset();
        if (m_state == State::Stopped)
            return;
        foundation::systemLog("vpn: lost the daemon's events: " + ended.reason);
        m_state = keep ? State::Wanted : State::Idle;
        if (ended.malformed) {
            lock.unlock();
            m_handlers.lost(ended);
            lock.lock();
        }
    }
}

bool ViciEventWatcher::retryLater(std::unique_lock<std::mutex>& lock, const ViciError& failure, int failedRounds)
{
    lock.unlock();
    // A caller of listen() that gave up on the events hears the failure itself.
    bool wanted = m_handlers.keepListening();
    if (wanted)
        m_handlers.lost(failure);
    lock.lock();
    if (!wanted || m_state != State::Idle)
        return m_state != State::Stopped;
    // Doubles per failed round: round 1 waits 100 ms, 2 waits 200 ms, 3 waits 400 ms, and from
    // round 7 (6400 ms) the wait is capped at 5000 ms; the inner min keeps the shift from
    // overflowing.
    auto pause = std::min(kLongestPause, kFirstPause * (1 << std::min(failedRounds - 1, 16)));
    // A startListening(), listen() or stop() during the pause ends it early and leaves the state
    // they set.
    if (m_changed.wait_for(lock, pause, [this] { return m_state != State::Idle; }))
        return m_state != State::Stopped;
    // After the full pause the owner is asked again, and only a yes moves the thread back to
    // Wanted.
    lock.unlock();
    wanted = m_handlers.keepListening();
    lock.lock();
    if (wanted && m_state == State::Idle)
        m_state = State::Wanted;
    return m_state != State::Stopped;
}

std::optional<ViciError> ViciEventWatcher::registerWithRetries()
{
    std::optional<ViciError> failure;
    for (int attempt = 0; attempt < kRegistrationAttempts; ++attempt) {
        failure = registerOnce();
        if (!failure)
            return std::nullopt;
        // Between attempts a stop() ends the round early with the last failure.
        std::lock_guard lock(m_mutex);
        if (m_state == State::Stopped)
            break;
    }
    return failure;
}

std::optional<ViciError> ViciEventWatcher::registerOnce()
{
    auto deadline = std::chrono::steady_clock::now() + m_timeout;
    auto opened = ViciConnection::open(m_socket, deadline);
    if (auto* error = std::get_if<ViciError>(&opened))
        return *error;
    auto connection = std::make_shared<ViciConnection>(std::move(std::get<ViciConnection>(opened)));
    {
        std::lock_guard lock(m_mutex);
        if (m_state == State::Stopped)
            return ViciError { "the service is shutting down" };
        // Stored before registering, so stop() can shut the connection down while a registration
        // waits on the daemon.
        m_connection = connection;
    }
    for (const auto& event : m_events) {
        if (auto error = connection->registerEvent(event, deadline))
            return error;
    }
    return std::nullopt;
}

ViciError ViciEventWatcher::readEvents(ViciConnection& connection)
{
    while (true) {
        // No deadline, since events may be far apart; stop() ends this wait by shutting the
        // connection down. Packets other than events are skipped.
        auto received = connection.receive(ViciDeadline::max());
        if (auto* error = std::get_if<ViciError>(&received))
            return *error;
        auto& packet = std::get<ViciPacket>(received);
        if (packet.type == ViciPacketType::Event)
            m_handlers.event(packet);
    }
}

}
