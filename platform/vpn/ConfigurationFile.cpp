#include "platform/vpn/ConfigurationFile.h"

#include "platform/foundation/AtomicFile.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/Value.h"

namespace vpn {

namespace {

using foundation::Value;

constexpr mode_t kOwnerOnly = 0600;

template<typename T>
void putOptional(Value& object, const char* key, const std::optional<T>& value)
{
    if (value)
        object[key] = *value;
}

template<typename T>
std::optional<T> getOptional(const Value& object, const char* key)
{
    if (!object.contains(key))
        return std::nullopt;
    return object.at(key).get<T>();
}

Value encode(const IPSecProtocol& protocol)
{
    Value object = Value::object();
    putOptional(object, "username", protocol.username);
    putOptional(object, "sharedSecretReference", protocol.sharedSecretReference);
    putOptional(object, "passwordReference", protocol.passwordReference);
    putOptional(object, "serverAddress", protocol.serverAddress);
    object["authenticationMethod"] = static_cast<int>(protocol.authenticationMethod);
    object["useExtendedAuthentication"] = protocol.useExtendedAuthentication;
    object["disconnectOnSleep"] = protocol.disconnectOnSleep;
    return object;
}

IPSecProtocol decodeProtocol(const Value& object)
{
    IPSecProtocol protocol;
    protocol.username = getOptional<std::string>(object, "username");
    protocol.sharedSecretReference = getOptional<keychain::Bytes>(object, "sharedSecretReference");
    protocol.passwordReference = getOptional<keychain::Bytes>(object, "passwordReference");
    protocol.serverAddress = getOptional<std::string>(object, "serverAddress");
    protocol.authenticationMethod = static_cast<AuthenticationMethod>(object.at("authenticationMethod").get<int>());
    protocol.useExtendedAuthentication = object.at("useExtendedAuthentication").get<bool>();
    protocol.disconnectOnSleep = object.at("disconnectOnSleep").get<bool>();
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
    Configuration configuration;
    if (object.contains("protocol"))
        configuration.protocolConfiguration = decodeProtocol(object.at("protocol"));
    configuration.onDemandRules.resize(object.at("onDemandConnectRules").get<std::size_t>());
    configuration.onDemandEnabled = object.at("onDemandEnabled").get<bool>();
    configuration.localizedDescription = getOptional<std::string>(object, "localizedDescription");
    configuration.enabled = object.at("enabled").get<bool>();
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
    if (!std::filesystem::exists(m_file, error))
        return {};
    auto contents = foundation::readWholeFile(m_file);
    if (!contents)
        return { std::nullopt, Error { ErrorCode::ConfigurationReadWriteFailed, "The VPN configuration could not be read." } };
    try {
        return { decodeConfiguration(Value::parse(*contents)), std::nullopt };
    } catch (const Value::exception&) {
        // A damaged file would block every later connect; keep it aside and start afresh.
        std::filesystem::rename(m_file, m_file.string() + ".damaged", error);
        foundation::systemLog("vpn: configuration file could not be read and was moved aside");
        return {};
    }
}

bool ConfigurationFile::write(const Configuration& configuration) const
{
    return foundation::writeFileAtomically(m_file, encode(configuration).dump(), kOwnerOnly);
}

}
