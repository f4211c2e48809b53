#pragma once

#include "platform/foundation/FileDescriptor.h"
#include "platform/vpn/ViciPacket.h"

#include <chrono>
#include <filesystem>
#include <optional>

namespace vpn {

using ViciDeadline = std::chrono::steady_clock::time_point;

// One stream connection to the daemon's control socket. Every read and write gives up at its
// deadline, and a segment's announced length is checked before anything is read, so a daemon
// that stalls or sends rubbish costs a bounded wait and an error, never a hang or a crash.
// One thread uses a connection; shutdown() may come from another one.
class ViciConnection {
public:
    static ViciResult<ViciConnection> open(const std::filesystem::path& socket, ViciDeadline deadline);

    std::optional<ViciError> send(const ViciPacket& packet, ViciDeadline deadline);
    ViciResult<ViciPacket> receive(ViciDeadline deadline);

    // Sends a command and waits for its answer; events that come in between are skipped.
    // An answer of success "no" is no error here: the caller reads "success" and "errmsg".
    ViciResult<ViciSection> request(const std::string& command, const ViciSection& arguments, ViciDeadline deadline);
    std::optional<ViciError> registerEvent(const std::string& event, ViciDeadline deadline);

    // Ends the connection; a receive() blocked in another thread returns with an error.
    void shutdown();

private:
    explicit ViciConnection(foundation::FileDescriptor socket);
    std::optional<ViciError> readExactly(char* buffer, std::size_t length, ViciDeadline deadline);
    std::optional<ViciError> wait(short events, ViciDeadline deadline);

    foundation::FileDescriptor m_socket;
};

}
