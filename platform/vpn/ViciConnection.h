#pragma once

#include "platform/foundation/FileDescriptor.h"
#include "platform/vpn/ViciPacket.h"

#include <chrono>
#include <filesystem>
#include <optional>
#include <vector>

struct sockaddr_un;

namespace vpn {

using ViciDeadline = std::chrono::steady_clock::time_point;

// One stream connection to the daemon's control socket. Every read and write gives up at its
// deadline, and a segment's announced length is checked before anything is read, so a daemon
// that stalls or sends rubbish costs a bounded wait and an error, never a hang or a crash.
// One thread uses a connection; shutdown() may come from another one.
//
// The daemon receives secrets over this socket, so open() accepts only a peer that runs as
// root or as this process's own user: anyone else who managed to bind the path gets nothing.
class ViciConnection {
public:
    static ViciResult<ViciConnection> open(const std::filesystem::path& socket, ViciDeadline deadline);

    std::optional<ViciError> send(const ViciPacket& packet, ViciDeadline deadline);
    ViciResult<ViciPacket> receive(ViciDeadline deadline);

    // Sends a command and waits for its answer; events that come in between are skipped.
    // An answer of success "no" is no error here: the caller reads "success" and "errmsg".
    ViciResult<ViciSection> request(const std::string& command, const ViciSection& arguments, ViciDeadline deadline);
    // A command whose answer comes as events named `event` before the response (list-sas):
    // registers for them, sends the command and returns their messages.
    ViciResult<std::vector<ViciSection>> streamedRequest(
        const std::string& command, const ViciSection& arguments, const std::string& event, ViciDeadline deadline);
    std::optional<ViciError> registerEvent(const std::string& event, ViciDeadline deadline);

    // Ends the connection; a receive() blocked in another thread returns with an error.
    void shutdown();

private:
    explicit ViciConnection(foundation::FileDescriptor socket);
    std::optional<ViciError> connectBy(const sockaddr_un& address, ViciDeadline deadline);
    std::optional<ViciError> checkPeer() const;
    std::optional<ViciError> readExactly(char* buffer, std::size_t length, ViciDeadline deadline);
    std::optional<ViciError> wait(short events, ViciDeadline deadline);

    foundation::FileDescriptor m_socket;
};

}
