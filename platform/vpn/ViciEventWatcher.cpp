#include "platform/vpn/ViciEventWatcher.h"

#include "platform/foundation/Log.h"

namespace vpn {

namespace {

// A daemon that closed one connection is usually there for the next; one that refuses this
// many in a row is not.
constexpr int kRegistrationAttempts = 3;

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
    if (m_thread.joinable())
        m_thread.join();
}

void ViciEventWatcher::run()
{
    // Whether the current attempt resumes listening that the daemon cut, rather than one a
    // caller of listen() waits for and hears the outcome of.
    bool resuming = false;
    std::unique_lock lock(m_mutex);
    while (true) {
        m_changed.wait(lock, [this] { return m_state == State::Wanted || m_state == State::Stopped; });
        if (m_state == State::Stopped)
            return;
        lock.unlock();
        auto failure = registerWithRetries();
        lock.lock();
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
            lock.unlock();
            if (resuming)
                m_handlers.lost(*failure);
            resuming = false;
            lock.lock();
            continue;
        }
        m_state = State::Listening;
        auto connection = m_connection;
        m_changed.notify_all();
        lock.unlock();

        m_handlers.registered();
        auto ended = readEvents(*connection);
        bool keep = !ended.malformed && m_handlers.keepListening();

        lock.lock();
        m_connection.reset();
        if (m_state == State::Stopped)
            return;
        foundation::systemLog("vpn: lost the daemon's events: " + ended.reason);
        m_state = keep ? State::Wanted : State::Idle;
        resuming = keep;
        if (ended.malformed) {
            lock.unlock();
            m_handlers.lost(ended);
            lock.lock();
        }
    }
}

std::optional<ViciError> ViciEventWatcher::registerWithRetries()
{
    std::optional<ViciError> failure;
    for (int attempt = 0; attempt < kRegistrationAttempts; ++attempt) {
        failure = registerOnce();
        if (!failure)
            return std::nullopt;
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
        auto received = connection.receive(ViciDeadline::max());
        if (auto* error = std::get_if<ViciError>(&received))
            return *error;
        auto& packet = std::get<ViciPacket>(received);
        if (packet.type == ViciPacketType::Event)
            m_handlers.event(packet);
    }
}

}
