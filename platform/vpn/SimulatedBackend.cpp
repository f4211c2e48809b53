/*
 * Simulates the system's VPN service. Status lives under a mutex together with a generation
 * counter, and every change goes through changeStatus, which reports it to the handler outside the
 * lock. transition sets one status now and schedules the next on the global queue. The scheduled
 * step applies only if the generation is still the one it left, so a stop or drop in between
 * cancels a pending connected. Faults are one-shot multiset entries consumed by takeFault.
 */
#include "platform/vpn/SimulatedBackend.h"

#include "platform/dispatch/GlobalQueue.h"
#include "platform/vpn/StartableTunnel.h"

namespace vpn {

namespace {

bool isUp(Status status)
{
    // Connecting and reasserting count as up, so a start does nothing and a stop applies during
    // them.
    return status == Status::Connecting || status == Status::Connected || status == Status::Reasserting;
}

Error invalid(std::string text)
{
    return { ErrorCode::ConfigurationInvalid, std::move(text) };
}

}

SimulatedBackend::SimulatedBackend(ConfigurationFile file, keychain::Keychain& keychain)
    : m_file(std::move(file))
    , m_keychain(keychain)
{
    // The status starts invalid and becomes disconnected only if an enabled configuration was
    // saved earlier.
    auto saved = m_file.read().configuration;
    if (saved && saved->enabled)
        m_status = Status::Disconnected;
}

void SimulatedBackend::setTransitionDelay(dispatch::Duration delay)
{
    std::lock_guard lock(m_mutex);
    m_delay = delay;
}

void SimulatedBackend::injectFault(Fault fault)
{
    std::lock_guard lock(m_mutex);
    m_faults.insert(fault);
}

bool SimulatedBackend::takeFault(Fault fault)
{
    std::lock_guard lock(m_mutex);
    auto found = m_faults.find(fault);
    // Removes one entry only, so a fault injected twice fails two operations.
    if (found == m_faults.end())
        return false;
    m_faults.erase(found);
    return true;
}

void SimulatedBackend::reportConfigurationInvalid()
{
    transition(Status::Invalid);
}

void SimulatedBackend::dropTunnel()
{
    // The drop goes straight to disconnected, without a disconnecting step.
    if (isUp(status()))
        transition(Status::Disconnected);
}

void SimulatedBackend::connectFromOutside()
{
    auto current = status();
    // Only from disconnected or disconnecting, and only when checkStartable finds no error.
    if (!isUp(current) && current != Status::Invalid && !checkStartable())
        transition(Status::Connecting, Status::Connected);
}

void SimulatedBackend::reassert()
{
    if (status() == Status::Connected)
        transition(Status::Reasserting, Status::Connected);
}

LoadResult SimulatedBackend::load()
{
    // The fault is consumed, so the next load reads the file as usual.
    if (takeFault(Fault::LoadFails))
        return { std::nullopt, Error { ErrorCode::ConfigurationReadWriteFailed, "The VPN configuration could not be loaded." } };
    return m_file.read();
}

std::optional<Error> SimulatedBackend::save(const Configuration& configuration)
{
    // A save fault short-circuits the write, so the file stays as it was.
    if (takeFault(Fault::SaveFails) || !m_file.write(configuration))
        return Error { ErrorCode::ConfigurationReadWriteFailed, "The VPN configuration could not be saved." };
    std::lock_guard lock(m_mutex);
    // Set directly rather than through changeStatus, so the generation does not advance either.
    if (configuration.enabled && m_status == Status::Invalid)
        m_status = Status::Disconnected;
    return std::nullopt;
}

std::optional<Error> SimulatedBackend::startTunnel()
{
    // The fault is checked first, so it fails and is used up even by a start on a tunnel already
    // up.
    if (takeFault(Fault::StartFails))
        return Error { ErrorCode::ConnectionFailed, "The VPN connection could not be started." };
    auto current = status();
    if (isUp(current))
        return std::nullopt;
    if (current == Status::Invalid)
        return invalid("The VPN configuration is invalid.");
    if (auto error = checkStartable())
        return error;
    transition(Status::Connecting, Status::Connected);
    return std::nullopt;
}

std::optional<Error> SimulatedBackend::checkStartable()
{
    // The file is read anew on each check, so a save made after the last load counts.
    auto tunnel = readStartableTunnel(m_file, m_keychain);
    if (auto* error = std::get_if<Error>(&tunnel))
        return *error;
    return std::nullopt;
}

void SimulatedBackend::stopTunnel()
{
    if (isUp(status()))
        transition(Status::Disconnecting, Status::Disconnected);
}

Status SimulatedBackend::status() const
{
    std::lock_guard lock(m_mutex);
    return m_status;
}

void SimulatedBackend::setStatusHandler(std::function<void(Status)> handler)
{
    std::lock_guard lock(m_mutex);
    m_handler = std::move(handler);
}

void SimulatedBackend::transition(Status to, std::optional<Status> then)
{
    // Example: a start sets connecting as generation 5 and waits for 5. A stop before the delay
    // gives 6, so the scheduled connected finds 6 or later and is dropped.
    auto generation = changeStatus(to, std::nullopt);
    if (!then)
        return;
    dispatch::Duration delay;
    {
        std::lock_guard lock(m_mutex);
        delay = m_delay;
    }
    // The weak reference lets a destroyed backend skip the step; the drop fault reuses the same
    // delay.
    dispatch::globalQueue().after(delay, [weak = weak_from_this(), generation, then = *then, delay] {
        auto self = weak.lock();
        if (!self || !self->changeStatus(then, generation))
            return;
        // The fault is taken only when connected actually applied, so a cancelled connect leaves
        // it for the next one.
        if (then == Status::Connected && self->takeFault(Fault::DropsOnceConnected)) {
            dispatch::globalQueue().after(delay, [weak] {
                if (auto self = weak.lock())
                    self->dropTunnel();
            });
        }
    });
}

std::optional<std::uint64_t> SimulatedBackend::changeStatus(Status to, std::optional<std::uint64_t> expected)
{
    std::function<void(Status)> handler;
    std::uint64_t generation;
    {
        std::lock_guard lock(m_mutex);
        // A changed generation means another change came in between; nothing is set or reported.
        if (expected && *expected != m_generation)
            return std::nullopt;
        m_status = to;
        generation = ++m_generation;
        handler = m_handler;
    }
    // The handler runs outside the lock, so it may call status() without deadlocking on the
    // non-recursive mutex.
    if (handler)
        handler(to);
    return generation;
}

}
