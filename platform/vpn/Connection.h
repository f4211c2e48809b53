#pragma once

#include "platform/vpn/Backend.h"

#include <memory>

namespace vpn {

// The connection of the manager's configuration: a handle on the system underneath.
class Connection {
public:
    explicit Connection(std::shared_ptr<Backend> backend);

    // Starts the tunnel of the saved configuration. Returns at once; the status notifications
    // tell how it goes.
    std::optional<Error> startVPNTunnel();
    void stopVPNTunnel();
    Status status() const;

private:
    std::shared_ptr<Backend> m_backend;
};

}
