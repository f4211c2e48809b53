/*
 * Forwards each call unchanged to the shared backend, so every copy of a connection controls the
 * same tunnel.
 */
#include "platform/vpn/Connection.h"

namespace vpn {

Connection::Connection(std::shared_ptr<Backend> backend)
    : m_backend(std::move(backend))
{
}

std::optional<Error> Connection::startVPNTunnel()
{
    return m_backend->startTunnel();
}

void Connection::stopVPNTunnel()
{
    m_backend->stopTunnel();
}

Status Connection::status() const
{
    return m_backend->status();
}

}
