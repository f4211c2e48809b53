/*
 * Opens connections to the daemon's socket and keeps a weak reference to each in m_open, so
 * cutAll() can shut down every one still alive at once and refuse new ones until allowAgain(). All
 * state is under m_mutex, but the connect itself runs outside it, so a slow daemon never holds up
 * cutAll().
 */
#include "platform/vpn/ViciConnectionGuard.h"

#include <algorithm>

namespace vpn {

namespace {

ViciError cutError()
{
    return { "the service is shutting down" };
}

}

ViciConnectionGuard::ViciConnectionGuard(std::filesystem::path socket)
    : m_socket(std::move(socket))
{
}

ViciResult<std::shared_ptr<ViciConnection>> ViciConnectionGuard::open(ViciDeadline deadline)
{
    if (isCut())
        return cutError();
    auto opened = ViciConnection::open(m_socket, deadline);
    if (auto* error = std::get_if<ViciError>(&opened))
        return *error;
    auto connection = std::make_shared<ViciConnection>(std::move(std::get<ViciConnection>(opened)));
    std::lock_guard lock(m_mutex);
    // A cut that came while this one was connecting ends it too.
    if (m_cut)
        return cutError();
    // Expired entries are dropped here, so the list holds only connections some caller still owns,
    // plus the one just opened.
    std::erase_if(m_open, [](const auto& open) { return open.expired(); });
    m_open.push_back(connection);
    return connection;
}

void ViciConnectionGuard::cutAll()
{
    std::lock_guard lock(m_mutex);
    m_cut = true;
    for (const auto& open : m_open) {
        if (auto connection = open.lock())
            connection->shutdown();
    }
    m_open.clear();
}

void ViciConnectionGuard::allowAgain()
{
    std::lock_guard lock(m_mutex);
    m_cut = false;
}

bool ViciConnectionGuard::isCut() const
{
    std::lock_guard lock(m_mutex);
    return m_cut;
}

}
