#pragma once

#include "platform/keychain/Keychain.h"
#include "platform/vpn/ConfigurationFile.h"

#include <string>
#include <variant>

namespace vpn {

// What a start needs from the saved configuration, both secrets looked up in the keychain.
struct StartableTunnel {
    std::string serverAddress;
    std::string username;
    keychain::Secret sharedSecret;
    keychain::Secret password;
};

// The saved configuration ready to start, or the error the system gives when it cannot be:
// nothing saved, not enabled, no server, or a reference to a missing keychain item.
std::variant<StartableTunnel, Error> readStartableTunnel(const ConfigurationFile& file, const keychain::Keychain& keychain);

}
