/*
 * Speaks the VICI protocol over a non-blocking Unix stream socket, with every operation bounded by
 * one absolute deadline. open() connects, retrying while the daemon's accept queue is full, and
 * then refuses a peer that is neither root nor this user. Every read and write loops through
 * wait(), which polls until the socket is ready or the deadline passes. receive() reads a
 * length-prefixed segment and decodes it. request(), streamedRequest() and registerEvent() send
 * one packet and read until their own answer comes, skipping stray events; shutdown() makes any
 * pending poll or read on the socket return.
 */
#include "platform/vpn/ViciConnection.h"

#include <cerrno>
#include <cstring>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <thread>
#include <unistd.h>

namespace vpn {

namespace {

// Reads errno at the moment of the call, so it must come right after the failing call and before
// anything else that may change errno.
ViciError systemError(const char* what)
{
    return { std::string(what) + ": " + std::strerror(errno) };
}

}

ViciConnection::ViciConnection(foundation::FileDescriptor socket)
    : m_socket(std::move(socket))
{
}

ViciResult<ViciConnection> ViciConnection::open(const std::filesystem::path& socket, ViciDeadline deadline)
{
    sockaddr_un address {};
    address.sun_family = AF_UNIX;
    const auto& path = socket.native();
    // The path and its terminating NUL must both fit in sun_path, so a path exactly as long as
    // sun_path is refused.
    if (path.empty() || path.size() >= sizeof address.sun_path)
        return ViciError { "the control socket's path is empty or too long" };
    std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
    // Non-blocking so that connect, send and recv can all be bounded through poll; close-on-exec
    // keeps the socket out of child processes.
    foundation::FileDescriptor descriptor(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0));
    if (!descriptor.valid())
        return systemError("socket");
    ViciConnection connection(std::move(descriptor));
    if (auto error = connection.connectBy(address, deadline))
        return *error;
    if (auto error = connection.checkPeer())
        return *error;
    return connection;
}

std::optional<ViciError> ViciConnection::connectBy(const sockaddr_un& address, ViciDeadline deadline)
{
    // On a Unix socket EAGAIN is a full queue of connections the daemon has not accepted yet,
    // not a connection under way: the socket is still unconnected and may try again.
    constexpr auto kFullQueueRetry = std::chrono::milliseconds(5);
    while (::connect(m_socket.get(), reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
        if (errno == EINTR)
            continue;
        if (errno == EAGAIN) {
            // Gives up as soon as one more pause would reach the deadline: with 3 ms left it fails
            // at once rather than sleeping past the deadline.
            if (std::chrono::steady_clock::now() + kFullQueueRetry >= deadline)
                return ViciError { "the daemon's queue of connections stayed full" };
            std::this_thread::sleep_for(kFullQueueRetry);
            continue;
        }
        // EINPROGRESS means the connect goes on in the background; any other errno is a final
        // failure.
        if (errno != EINPROGRESS)
            return systemError("connect to the control socket");
        if (auto error = wait(POLLOUT, deadline))
            return error;
        // Once the socket is writable, SO_ERROR holds the outcome of the pending connect. It is
        // put back into errno so that the message names the real cause.
        int failure = 0;
        socklen_t length = sizeof failure;
        ::getsockopt(m_socket.get(), SOL_SOCKET, SO_ERROR, &failure, &length);
        if (failure == 0)
            return std::nullopt;
        errno = failure;
        return systemError("connect to the control socket");
    }
    // The connect succeeded on the first call, without waiting.
    return std::nullopt;
}

std::optional<ViciError> ViciConnection::checkPeer() const
{
    ucred peer {};
    socklen_t length = sizeof peer;
    if (::getsockopt(m_socket.get(), SOL_SOCKET, SO_PEERCRED, &peer, &length) != 0)
        return systemError("reading who serves the control socket");
    // Only root or this process's effective user may serve the socket, so the secrets a start
    // sends never reach another user's process.
    if (peer.uid != 0 && peer.uid != ::geteuid())
        return ViciError { "the control socket is served by user " + std::to_string(peer.uid) + ", neither root nor this user" };
    return std::nullopt;
}

std::optional<ViciError> ViciConnection::wait(short events, ViciDeadline deadline)
{
    while (true) {
        // Recomputed on each pass, so an interrupted poll does not lengthen the total wait.
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0)
            return ViciError { "the daemon did not answer in time" };
        pollfd entry { m_socket.get(), events, 0 };
        // Adding one makes up for the truncation to whole milliseconds, so poll does not wake just
        // short of the deadline. The one-minute cap keeps the value within int, and longer waits
        // simply loop. Error or hang-up flags also count as ready, and the following send or recv
        // then reports them.
        int ready = ::poll(&entry, 1, static_cast<int>(std::min<long long>(left.count() + 1, 60'000)));
        if (ready < 0 && errno != EINTR)
            return systemError("poll");
        if (ready > 0)
            return std::nullopt;
    }
}

std::optional<ViciError> ViciConnection::send(const ViciPacket& packet, ViciDeadline deadline)
{
    auto encoded = encodePacket(packet);
    if (auto* error = std::get_if<ViciError>(&encoded))
        return *error;
    std::string_view rest = std::get<std::string>(encoded);
    while (!rest.empty()) {
        if (auto error = wait(POLLOUT, deadline))
            return error;
        // MSG_NOSIGNAL turns a write to a closed peer into an EPIPE error instead of a SIGPIPE
        // that would end the process.
        auto sent = ::send(m_socket.get(), rest.data(), rest.size(), MSG_NOSIGNAL);
        if (sent < 0) {
            if (errno == EAGAIN || errno == EINTR)
                continue;
            return systemError("write to the control socket");
        }
        // send may take only part of the buffer, so the rest is written on later passes, each
        // under the same deadline.
        rest.remove_prefix(static_cast<std::size_t>(sent));
    }
    return std::nullopt;
}

std::optional<ViciError> ViciConnection::readExactly(char* buffer, std::size_t length, ViciDeadline deadline)
{
    while (length > 0) {
        if (auto error = wait(POLLIN, deadline))
            return error;
        auto got = ::recv(m_socket.get(), buffer, length, 0);
        // Zero bytes means the daemon closed its end before the expected length arrived.
        if (got == 0)
            return ViciError { "the daemon closed the control connection" };
        if (got < 0) {
            if (errno == EAGAIN || errno == EINTR)
                continue;
            return systemError("read from the control socket");
        }
        buffer += got;
        length -= static_cast<std::size_t>(got);
    }
    return std::nullopt;
}

ViciResult<ViciPacket> ViciConnection::receive(ViciDeadline deadline)
{
    unsigned char header[4];
    if (auto error = readExactly(reinterpret_cast<char*>(header), sizeof header, deadline))
        return *error;
    // The length is a 32-bit big-endian number: the bytes 00 00 01 00 give 256.
    std::size_t length = std::size_t { header[0] } << 24 | std::size_t { header[1] } << 16 | std::size_t { header[2] } << 8 | header[3];
    // Checked before allocating, so a corrupt header cannot make this allocate gigabytes. The
    // error is flagged as malformed, like a decoding failure.
    if (length > kViciMaxSegment)
        return ViciError { "the daemon announced a segment of " + std::to_string(length) + " bytes", true };
    std::string segment(length, '\0');
    if (auto error = readExactly(segment.data(), length, deadline))
        return *error;
    auto packet = decodePacket(segment);
    // Decoding failures are flagged as malformed; errors in reading the bytes are not.
    if (auto* error = std::get_if<ViciError>(&packet))
        error->malformed = true;
    return packet;
}

ViciResult<ViciSection> ViciConnection::request(const std::string& command, const ViciSection& arguments, ViciDeadline deadline)
{
    if (auto error = send({ ViciPacketType::CommandRequest, command, arguments }, deadline))
        return *error;
    // Events from this connection's registrations may come before the response and are dropped.
    // Any other packet type ends the request with an error.
    while (true) {
        auto received = receive(deadline);
        if (auto* error = std::get_if<ViciError>(&received))
            return *error;
        auto& packet = std::get<ViciPacket>(received);
        if (packet.type == ViciPacketType::CommandResponse)
            return std::move(packet.message);
        if (packet.type == ViciPacketType::CommandUnknown)
            return ViciError { "the daemon does not know the command " + command };
        if (packet.type != ViciPacketType::Event)
            return ViciError { "an answer of the wrong type to the command " + command };
    }
}

ViciResult<std::vector<ViciSection>> ViciConnection::streamedRequest(
    const std::string& command, const ViciSection& arguments, const std::string& event, ViciDeadline deadline)
{
    // Registers before sending, so none of the command's events can come before the registration.
    // The events of that name are collected until the command's response ends the stream, and
    // other events are skipped.
    if (auto error = registerEvent(event, deadline))
        return *error;
    if (auto error = send({ ViciPacketType::CommandRequest, command, arguments }, deadline))
        return *error;
    std::vector<ViciSection> streamed;
    while (true) {
        auto received = receive(deadline);
        if (auto* error = std::get_if<ViciError>(&received))
            return *error;
        auto& packet = std::get<ViciPacket>(received);
        if (packet.type == ViciPacketType::Event && packet.name == event)
            streamed.push_back(std::move(packet.message));
        else if (packet.type == ViciPacketType::CommandResponse)
            return streamed;
        else if (packet.type == ViciPacketType::CommandUnknown)
            return ViciError { "the daemon does not know the command " + command };
        else if (packet.type != ViciPacketType::Event)
            return ViciError { "an answer of the wrong type to the command " + command };
    }
}

std::optional<ViciError> ViciConnection::registerEvent(const std::string& event, ViciDeadline deadline)
{
    if (auto error = send({ ViciPacketType::EventRegister, event, {} }, deadline))
        return error;
    // Events already registered on the connection may come before the confirmation and are
    // skipped.
    while (true) {
        auto received = receive(deadline);
        if (auto* error = std::get_if<ViciError>(&received))
            return *error;
        auto type = std::get<ViciPacket>(received).type;
        if (type == ViciPacketType::EventConfirm)
            return std::nullopt;
        if (type == ViciPacketType::EventUnknown)
            return ViciError { "the daemon has no event " + event };
        if (type != ViciPacketType::Event)
            return ViciError { "an answer of the wrong type to the registration for " + event };
    }
}

void ViciConnection::shutdown()
{
    // Shuts the socket down rather than closing it: the descriptor stays valid for m_socket, while
    // a pending poll wakes and a pending recv sees the end of the stream.
    if (m_socket.valid())
        ::shutdown(m_socket.get(), SHUT_RDWR);
}

}
