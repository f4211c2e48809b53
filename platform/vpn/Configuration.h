#pragma once

#include "platform/vpn/IPSecProtocol.h"
#include "platform/vpn/OnDemandRule.h"

#include <optional>
#include <string>
#include <vector>

namespace vpn {

// The one VPN configuration of the application, with the system's defaults.
struct Configuration {
    std::optional<IPSecProtocol> protocolConfiguration;
    std::vector<OnDemandRule> onDemandRules;
    bool onDemandEnabled { false };
    std::optional<std::string> localizedDescription;
    bool enabled { false };

    bool operator==(const Configuration&) const = default;
};

}
