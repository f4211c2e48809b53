#pragma once

#include "platform/vpn/Backend.h"
#include "platform/vpn/Connection.h"

#include <functional>
#include <memory>
#include <mutex>

namespace vpn {

using Completion = std::function<void(std::optional<Error>)>;

// The application's one VPN configuration as the system holds it: loaded into memory, changed
// there, saved back. Completions and the notifications (Notifications.h) run on the global
// queue, never on the main one. Any thread may call.
class Manager {
public:
    static Manager& shared();

    // Puts another system underneath (tests, a real IPsec daemon). The configuration in memory
    // starts from the defaults again, as after a restart.
    void setBackend(std::shared_ptr<Backend> backend);

    void loadFromPreferences(Completion completion);
    void saveToPreferences(Completion completion);

    Configuration configuration() const;
    void setProtocolConfiguration(std::optional<IPSecProtocol> protocol);
    void setOnDemandRules(std::vector<OnDemandRule> rules);
    void setLocalizedDescription(std::optional<std::string> description);
    void setEnabled(bool enabled);

    Connection connection() const;

private:
    Manager();
    std::shared_ptr<Backend> backend() const;

    mutable std::mutex m_mutex;
    std::shared_ptr<Backend> m_backend;
    Configuration m_configuration;
};

}
