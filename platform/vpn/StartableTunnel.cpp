/*
 * Checks the saved configuration step by step and resolves its keychain references into the
 * secrets a start needs, stopping at the first failure.
 */
#include "platform/vpn/StartableTunnel.h"

namespace vpn {

namespace {

Error invalid(std::string text)
{
    return { ErrorCode::ConfigurationInvalid, std::move(text) };
}

}

std::variant<StartableTunnel, Error> readStartableTunnel(const ConfigurationFile& file, const keychain::Keychain& keychain)
{
    auto saved = file.read().configuration;
    if (!saved)
        return invalid("No VPN configuration has been saved.");
    // Disabled gets its own code, ConfigurationDisabled, rather than invalid.
    if (!saved->enabled)
        return Error { ErrorCode::ConfigurationDisabled, "The VPN configuration is not enabled." };
    const auto& protocol = saved->protocolConfiguration;
    // An absent server and an empty one both count as no server.
    if (!protocol || protocol->serverAddress.value_or("").empty())
        return invalid("The VPN configuration has no server.");
    auto resolve = [&](const std::optional<keychain::Bytes>& reference) -> std::optional<keychain::Secret> {
        if (!reference)
            return std::nullopt;
        return keychain.secretForPersistentReference(*reference);
    };
    auto sharedSecret = resolve(protocol->sharedSecretReference);
    auto password = resolve(protocol->passwordReference);
    // An absent reference also resolves to nothing, so both references must be set and found; a
    // configuration without a password reference cannot start.
    if (!sharedSecret || !password)
        return invalid("The VPN configuration refers to a missing keychain item.");
    // A missing user name becomes empty text.
    return StartableTunnel { *protocol->serverAddress, protocol->username.value_or(""), std::move(*sharedSecret), std::move(*password) };
}

}
