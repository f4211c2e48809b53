/*
 * Stores the VPN configuration as one JSON object and reads it back. encode turns the
 * configuration and its IPsec settings into members, writing optional ones only when set. decode
 * reads them back and throws on a value it cannot accept. read gives no configuration for a
 * missing file and an error for an unreadable one; a malformed file is moved aside and also gives
 * no configuration. write replaces the file atomically, with owner-only permissions.
 */
#include "platform/vpn/ConfigurationFile.h"

#include "platform/foundation/AtomicFile.h"
#include "platform/foundation/BoundedJson.h"
#include "platform/foundation/DamagedFile.h"
#include "platform/foundation/StoredValue.h"
#include "platform/keychain/StoredBytes.h"

namespace vpn {

namespace {

using foundation::Value;

// Read and write for the owner alone, as the file holds the user name and keychain references.
constexpr mode_t kOwnerOnly = 0600;

// The application writes exactly one rule; a few more are tolerated, a count beyond that
// is damage and must not become an allocation.
constexpr std::int64_t kMaximumOnDemandRules = 16;

// An absent value writes no key at all, which optionalText and optionalBytes later read back as
// nothing.
template<typename T>
void putOptional(Value& object, const char* key, const std::optional<T>& value)
{
    if (value)
        object[key] = *value;
}

// A missing key gives nothing; only a key that is present is handed to storedText.
std::optional<std::string> optionalText(const Value& object, const char* key)
{
    if (auto* member = foundation::optionalStoredMember(object, key))
        return foundation::storedText(*member);
    return std::nullopt;
}

std::optional<keychain::Bytes> optionalBytes(const Value& object, const char* key)
{
    if (auto* member = foundation::optionalStoredMember(object, key))
        return keychain::storedBytes(*member);
    return std::nullopt;
}

AuthenticationMethod storedAuthenticationMethod(const Value& value)
{
    auto method = static_cast<AuthenticationMethod>(foundation::storedInteger(value, 0, 2));
    // The range check lets 0, 1 and 2 through, but 1 is no enumerator: a stored 1 is thrown as
    // damage, and read then moves the file aside.
    if (method != AuthenticationMethod::None && method != AuthenticationMethod::SharedSecret)
        throw foundation::DamagedValue("unknown authentication method");
    return method;
}

Value encode(const IPSecProtocol& protocol)
{
    Value object = Value::object();
    putOptional(object, "username", protocol.username);
    if (protocol.sharedSecretReference)
        object["sharedSecretReference"] = keychain::storedBytesValue(*protocol.sharedSecretReference);
    if (protocol.passwordReference)
        object["passwordReference"] = keychain::storedBytesValue(*protocol.passwordReference);
    putOptional(object, "serverAddress", protocol.serverAddress);
    // Stored as the enumerator's number (None 0, SharedSecret 2) and checked on reading by
    // storedAuthenticationMethod.
    object["authenticationMethod"] = static_cast<int>(protocol.authenticationMethod);
    object["useExtendedAuthentication"] = protocol.useExtendedAuthentication;
    object["disconnectOnSleep"] = protocol.disconnectOnSleep;
    return object;
}

IPSecProtocol decodeProtocol(const Value& object)
{
    using namespace foundation;
    IPSecProtocol protocol;
    protocol.username = optionalText(object, "username");
    protocol.sharedSecretReference = optionalBytes(object, "sharedSecretReference");
    protocol.passwordReference = optionalBytes(object, "passwordReference");
    protocol.serverAddress = optionalText(object, "serverAddress");
    protocol.authenticationMethod = storedAuthenticationMethod(storedMember(object, "authenticationMethod"));
    protocol.useExtendedAuthentication = storedBool(storedMember(object, "useExtendedAuthentication"));
    protocol.disconnectOnSleep = storedBool(storedMember(object, "disconnectOnSleep"));
    return protocol;
}

Value encode(const Configuration& configuration)
{
    Value object = Value::object();
    if (configuration.protocolConfiguration)
        object["protocol"] = encode(*configuration.protocolConfiguration);
    // Every rule is a connect rule with default settings; the list keeps only their number.
    object["onDemandConnectRules"] = configuration.onDemandRules.size();
    object["onDemandEnabled"] = configuration.onDemandEnabled;
    putOptional(object, "localizedDescription", configuration.localizedDescription);
    object["enabled"] = configuration.enabled;
    return object;
}

Configuration decodeConfiguration(const Value& object)
{
    using namespace foundation;
    Configuration configuration;
    if (auto* protocol = optionalStoredMember(object, "protocol"))
        configuration.protocolConfiguration = decodeProtocol(*protocol);
    // A stored 3 yields three default connect rules; the bound of 16 keeps a damaged count from
    // reaching resize.
    auto rules = storedInteger(storedMember(object, "onDemandConnectRules"), 0, kMaximumOnDemandRules);
    configuration.onDemandRules.resize(static_cast<std::size_t>(rules));
    configuration.onDemandEnabled = storedBool(storedMember(object, "onDemandEnabled"));
    configuration.localizedDescription = optionalText(object, "localizedDescription");
    configuration.enabled = storedBool(storedMember(object, "enabled"));
    return configuration;
}

}

ConfigurationFile::ConfigurationFile(std::filesystem::path file)
    : m_file(std::move(file))
{
}

const std::filesystem::path& ConfigurationFile::path() const
{
    return m_file;
}

LoadResult ConfigurationFile::read() const
{
    std::error_code error;
    // A missing file, or one whose existence cannot be checked (exists returns false with the
    // error set), means nothing saved and no error.
    if (!std::filesystem::exists(m_file, error))
        return {};
    auto contents = foundation::readWholeFile(m_file);
    // An existing file that cannot be read is left in place and reported as
    // ConfigurationReadWriteFailed, not treated as damage.
    if (!contents)
        return { std::nullopt, Error { ErrorCode::ConfigurationReadWriteFailed, "The VPN configuration could not be read." } };
    try {
        auto document = foundation::parseBoundedJson(*contents);
        // Text that does not parse goes down the same damaged-file path as a member that fails its
        // check.
        if (!document)
            throw foundation::DamagedValue("not JSON");
        return { decodeConfiguration(*document), std::nullopt };
    } catch (const std::exception&) {
        // A damaged file would block every later connect; keep it aside and start afresh.
        foundation::moveDamagedFileAside(m_file, "VPN configuration");
        return {};
    }
}

bool ConfigurationFile::write(const Configuration& configuration) const
{
    // False on any failure; SimulatedBackend::save turns that into ConfigurationReadWriteFailed.
    return foundation::writeFileAtomically(m_file, encode(configuration).dump(), kOwnerOnly);
}

}
