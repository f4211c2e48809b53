/*
 * Gives each VPN test a SimulatedBackend that works on the fixture's own configuration file and
 * keychain. The backend uses the transition delay kDelay and records every status it reports in
 * m_reports. VpnFiles adds fresh keychain items and builds an enabled IPSec configuration that
 * refers to them by persistent reference.
 */
#include "VpnFixture.h"

namespace vpn_test {

VpnFixture::VpnFixture()
    : m_backend(makeBackend())
{
}

std::shared_ptr<vpn::SimulatedBackend> VpnFixture::makeBackend()
{
    auto backend = std::make_shared<vpn::SimulatedBackend>(m_file, m_keychain);
    backend->setTransitionDelay(kDelay);
    // The handler captures the fixture, so reports collect in m_reports for as long as the backend
    // lives.
    backend->setStatusHandler([this](vpn::Status status) { m_reports.push_back(status); });
    return backend;
}

keychain::ItemQuery itemNamed(const std::string& name)
{
    return { keychain::ItemClass::GenericPassword, { name.begin(), name.end() }, { name.begin(), name.end() } };
}

keychain::Bytes VpnFiles::addItem(const std::string& name)
{
    auto query = itemNamed(name);
    // Deleting first keeps a second call with the same name from colliding with an existing item.
    m_keychain.deleteItem(query);
    EXPECT_EQ(m_keychain.add(query, keychain::Secret::fromText("secret of " + name)), keychain::Status::Success);
    return *m_keychain.copyMatchingPersistentReference(query).value;
}

vpn::Configuration VpnFiles::startableConfiguration()
{
    vpn::IPSecProtocol protocol;
    protocol.username = "user";
    protocol.sharedSecretReference = addItem("psk");
    protocol.passwordReference = addItem("pw");
    protocol.serverAddress = "192.0.2.10";
    protocol.authenticationMethod = vpn::AuthenticationMethod::SharedSecret;
    protocol.useExtendedAuthentication = true;

    vpn::Configuration configuration;
    configuration.protocolConfiguration = protocol;
    configuration.onDemandRules = { vpn::OnDemandRule {} };
    configuration.localizedDescription = "Zavro";
    configuration.enabled = true;
    return configuration;
}

}
