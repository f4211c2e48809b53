#pragma once

#include "platform/keychain/Keychain.h"
#include "platform/vpn/SimulatedBackend.h"
#include "support/ManualDispatch.h"
#include "support/TemporaryDirectory.h"

#include <gtest/gtest.h>

#include <chrono>
#include <vector>

namespace vpn_test {

inline constexpr auto kDelay = std::chrono::seconds(2);

// A generic-password item whose account and service are both `name`.
keychain::ItemQuery itemNamed(const std::string& name);

// A keychain and a configuration file of the test's own.
class VpnFiles : public testing::Test {
protected:
    // Two fresh keychain items and an enabled configuration that refers to them.
    vpn::Configuration startableConfiguration();
    keychain::Bytes addItem(const std::string& name);

    test_support::TemporaryDirectory m_directory;
    keychain::Keychain m_keychain { m_directory / "keychain.json" };
    vpn::ConfigurationFile m_file { m_directory / "vpn.json" };
};

// A simulated system on files of its own, with both queues and the clock under the test's hand.
class VpnFixture : public VpnFiles {
protected:
    VpnFixture();

    std::shared_ptr<vpn::SimulatedBackend> makeBackend();

    test::ManualDispatch m_dispatch;
    std::vector<vpn::Status> m_reports;
    std::shared_ptr<vpn::SimulatedBackend> m_backend;
};

}
