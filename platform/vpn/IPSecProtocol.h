#pragma once

#include "platform/keychain/Secret.h"

#include <optional>
#include <string>

namespace vpn {

enum class AuthenticationMethod : int {
    None = 0,
    SharedSecret = 2,
};

// The IPsec settings of a configuration. Secrets are never held here, only the persistent
// references of the keychain items that hold them.
struct IPSecProtocol {
    std::optional<std::string> username;
    std::optional<keychain::Bytes> sharedSecretReference;
    std::optional<keychain::Bytes> passwordReference;
    std::optional<std::string> serverAddress;
    AuthenticationMethod authenticationMethod { AuthenticationMethod::None };
    bool useExtendedAuthentication { false };
    bool disconnectOnSleep { false };

    bool operator==(const IPSecProtocol&) const = default;
};

}
