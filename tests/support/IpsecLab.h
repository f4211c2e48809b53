#pragma once

#include "platform/foundation/Value.h"

#include <cstddef>
#include <filesystem>
#include <map>
#include <optional>
#include <string>

namespace test_support {

// Both IKE daemons in their network namespaces (scripts/ipsec-lab.sh), torn down again
// whatever happens: the client's daemon reached over its VICI socket, the responder's line
// (address, user name, secrets) for the application.
class IpsecLab {
public:
    // What this machine lacks to hold the lab ("root", "/dev/net/tun", ...), or nothing.
    static std::optional<std::string> missingPrerequisite();

    explicit IpsecLab(std::filesystem::path folder);
    ~IpsecLab();
    IpsecLab(const IpsecLab&) = delete;
    IpsecLab& operator=(const IpsecLab&) = delete;

    bool started() const { return m_started; }
    // A shell assignment of lab.env: client_ns, client_vici, behind_responder, ...
    std::string env(const std::string& key) const;
    // A field of the responder's line: server_ip, username, psk, password.
    std::string line(const char* key) const { return m_line.value(key, ""); }
    const std::filesystem::path& folder() const { return m_folder; }
    std::filesystem::path lineFile() const { return m_folder / "line.json"; }

    // How often the client's daemon wrote a line with `text` in its log so far.
    std::size_t clientLogCount(const std::string& text) const;
    // One echo request from the client's namespace to the address only the tunnel reaches.
    bool pingThroughTunnel() const;
    // Whether the client's daemon holds an established IKE SA, asked with swanctl; nothing
    // when the daemon could not be asked, so that a "no" is the daemon's own.
    std::optional<bool> clientHasEstablishedSa() const;
    // The responder's daemon dies without a word to the client; false when it could not be killed.
    bool killResponder() const;
    // The responder's end of the link goes down: the client's packets reach nobody, and
    // nothing answers them.
    bool takeResponderLinkDown() const;
    // Whether the client's daemon holds a connection, or an SA, of that name (swanctl
    // --list-conns, --list-sas); nothing when it could not be asked.
    std::optional<bool> clientHoldsConnection(const std::string& name) const;
    std::optional<bool> clientHoldsSa(const std::string& name) const;

private:
    int run(const char* command) const;
    // Whether swanctl's listing (--list-sas, --list-conns) of the client's daemon has a line
    // matching the basic regular expression `line`.
    std::optional<bool> clientListingHas(const char* listing, const std::string& line) const;

    std::filesystem::path m_folder;
    bool m_started { false };
    std::map<std::string, std::string> m_env;
    foundation::Value m_line;
};

}
