#pragma once

#include "platform/vpn/ViciConnection.h"

#include <string>
#include <vector>

namespace vpn {

// Whether the daemon's SAs of one connection carry traffic: an IKE SA not being deleted that
// holds an installed CHILD_SA. A rekey or a re-authentication keeps this true throughout, as
// the new SA is in place before the old one goes.
bool carriesTraffic(const std::vector<ViciSection>& listedSas, const std::string& connection);

// Asks the daemon (list-sas of that connection) whether the connection carries traffic.
ViciResult<bool> readCarriesTraffic(const std::filesystem::path& socket, const std::string& connection, ViciDeadline deadline);

}
