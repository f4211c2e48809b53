/*
 * Builds the process's VPN backend from environment settings: the kind "strongswan" gets a
 * StrongSwanBackend on the named socket or the daemon's own, and any other kind gets the simulated
 * backend with faults injected from the environment. Both share the one configuration file and
 * keychain.
 */
#include "platform/vpn/SystemBackend.h"

#include "platform/foundation/Log.h"
#include "platform/foundation/Settings.h"
#include "platform/vpn/FaultSetting.h"
#include "platform/vpn/SimulatedBackend.h"
#include "platform/vpn/StrongSwanBackend.h"

namespace vpn {

std::shared_ptr<Backend> makeSystemBackend()
{
    ConfigurationFile file(foundation::dataDirectory() / "vpn-configuration.json");
    auto& keychain = keychain::Keychain::shared();
    auto kind = foundation::environmentSetting("ZAVRO_VPN_BACKEND");
    if (kind == "strongswan")
        return std::make_shared<StrongSwanBackend>(
            foundation::environmentSetting("ZAVRO_VICI_SOCKET", StrongSwanBackend::kSystemSocket), std::move(file), keychain);
    // An unknown kind is only logged and falls through to the simulated service; an empty one
    // falls through silently.
    if (!kind.empty())
        foundation::systemLog("vpn: unknown ZAVRO_VPN_BACKEND \"" + kind + "\", using the simulated service");
    auto simulated = std::make_shared<SimulatedBackend>(std::move(file), keychain);
    injectFaultsFromEnvironment(*simulated);
    return simulated;
}

}
