#pragma once

#include "platform/vpn/Backend.h"

#include <memory>

namespace vpn {

// The service the process runs on, chosen by ZAVRO_VPN_BACKEND: "strongswan" drives the IKE
// daemon at ZAVRO_VICI_SOCKET (default: the daemon's own socket); unset, the simulated one.
// Both keep the configuration in the data directory.
std::shared_ptr<Backend> makeSystemBackend();

}
