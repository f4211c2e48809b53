#pragma once

namespace vpn {

// The system's status numbers of a VPN connection.
enum class Status : int {
    Invalid = 0,
    Disconnected = 1,
    Connecting = 2,
    Connected = 3,
    Reasserting = 4,
    Disconnecting = 5,
};

}
