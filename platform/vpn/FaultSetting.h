#pragma once

#include "platform/vpn/SimulatedBackend.h"

#include <optional>
#include <string_view>
#include <vector>

namespace vpn {

// The faults the setting ZAVRO_VPN_FAULTS asks of the simulated service for a whole run of
// the application (fault runs of the simulator): names separated by commas, each fault once
// per mention: "load", "save", "start" (that operation fails), "drop" (the next tunnel up is
// dropped from outside). Absent when a name is unknown.
std::optional<std::vector<Fault>> faultsFromSetting(std::string_view setting);

// Injects what ZAVRO_VPN_FAULTS asks for; an unknown name is logged and nothing injected.
void injectFaultsFromEnvironment(SimulatedBackend& backend);

}
