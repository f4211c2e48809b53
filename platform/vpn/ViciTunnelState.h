#pragma once

#include "platform/vpn/ViciConnection.h"

#include <string>
#include <vector>

namespace vpn {

// What the daemon's SAs of one connection say about its traffic.
enum class TunnelState {
    // An IKE SA not being deleted holds an installed CHILD_SA. A rekey keeps this throughout,
    // as the new SA is in place before the old one goes.
    Carrying,
    // Nothing carries traffic, but an IKE SA not being deleted is connecting, being rekeyed or
    // re-authenticated, or installing a child: an IKEv1 re-authentication moves the children
    // onto a new IKE SA that the daemon lists only once it is set up, so for a moment the
    // tunnel shows no child at all.
    Settling,
    // A first negotiation: nothing carries traffic and every IKE SA not being deleted is still
    // connecting, with no child yet.
    Connecting,
    Down,
};

TunnelState tunnelState(const std::vector<ViciSection>& listedSas, const std::string& connection);

// Asks the daemon (list-sas of that connection) for the connection's state.
ViciResult<TunnelState> readTunnelState(ViciConnection& control, const std::string& connection, ViciDeadline deadline);

}
