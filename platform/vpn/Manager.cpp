/*
 * Keeps the single configuration in memory behind a mutex and moves it to and from the current
 * backend on the global queue. Each asynchronous call captures the backend at the moment it is
 * made, so a later setBackend does not redirect a load or save already queued. A save sends a copy
 * of the configuration as it stood when save was called.
 */
#include "platform/vpn/Manager.h"

#include "platform/dispatch/GlobalQueue.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/vpn/Notifications.h"
#include "platform/vpn/SystemBackend.h"

namespace vpn {

Manager& Manager::shared()
{
    static Manager manager;
    return manager;
}

Manager::Manager()
{
    setBackend(makeSystemBackend());
}

void Manager::setBackend(std::shared_ptr<Backend> backend)
{
    // Each status change becomes a notification posted on the global queue, so observers never run
    // on the backend's thread; the status value itself is dropped.
    backend->setStatusHandler([this](Status) {
        dispatch::globalQueue().async([this] {
            foundation::NotificationCenter::defaultCenter().post(kStatusDidChangeNotification, this);
        });
    });
    std::lock_guard lock(m_mutex);
    // The old backend's handler is cleared, so it stops posting for this manager after the swap.
    if (m_backend)
        m_backend->setStatusHandler({});
    m_backend = std::move(backend);
    m_configuration = {};
}

std::shared_ptr<Backend> Manager::backend() const
{
    std::lock_guard lock(m_mutex);
    return m_backend;
}

void Manager::loadFromPreferences(Completion completion)
{
    dispatch::globalQueue().async([this, backend = backend(), completion = std::move(completion)] {
        auto result = backend->load();
        // A failed load keeps the configuration in memory as it was; a successful load with
        // nothing saved resets it to the defaults.
        if (!result.error) {
            std::lock_guard lock(m_mutex);
            m_configuration = result.configuration.value_or(Configuration {});
        }
        completion(result.error);
    });
}

void Manager::saveToPreferences(Completion completion)
{
    dispatch::globalQueue().async([this, backend = backend(), configuration = configuration(), completion = std::move(completion)] {
        auto error = backend->save(configuration);
        // The change notification is posted only after a successful save, and before the
        // completion runs.
        if (!error)
            foundation::NotificationCenter::defaultCenter().post(kConfigurationChangeNotification, this);
        completion(error);
    });
}

Configuration Manager::configuration() const
{
    std::lock_guard lock(m_mutex);
    return m_configuration;
}

void Manager::setProtocolConfiguration(std::optional<IPSecProtocol> protocol)
{
    std::lock_guard lock(m_mutex);
    m_configuration.protocolConfiguration = std::move(protocol);
}

void Manager::setOnDemandRules(std::vector<OnDemandRule> rules)
{
    std::lock_guard lock(m_mutex);
    m_configuration.onDemandRules = std::move(rules);
}

void Manager::setLocalizedDescription(std::optional<std::string> description)
{
    std::lock_guard lock(m_mutex);
    m_configuration.localizedDescription = std::move(description);
}

void Manager::setEnabled(bool enabled)
{
    std::lock_guard lock(m_mutex);
    m_configuration.enabled = enabled;
}

Connection Manager::connection() const
{
    // The connection shares whatever backend is current at the moment of the call.
    return Connection(backend());
}

}
