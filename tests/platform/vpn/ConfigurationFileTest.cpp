/*
 * Writes and reads the VPN configuration file through the VpnFixture's m_file and checks the round
 * trip. Every saved field must come back unchanged, the file is readable by its owner only, and
 * absent optional fields stay absent. Any file the code would not write is moved aside and reads
 * as nothing saved, with no error. Each damaged case gets its own temporary directory, so the
 * moved-aside copies can be counted one case at a time.
 */
#include "VpnFixture.h"
#include "support/LogCapture.h"
#include "support/MovedAside.h"

#include <fstream>
#include <sys/stat.h>

namespace vpn_test {

namespace {

using ConfigurationFileTest = VpnFixture;

TEST_F(ConfigurationFileTest, NothingSavedYetIsNoConfigurationAndNoError)
{
    // A missing file gives neither a configuration nor an error.
    auto result = m_file.read();
    EXPECT_FALSE(result.configuration);
    EXPECT_FALSE(result.error);
}

TEST_F(ConfigurationFileTest, EveryFieldSurvivesARestartInAnOwnerOnlyFile)
{
    auto configuration = startableConfiguration();
    configuration.protocolConfiguration->disconnectOnSleep = true;
    configuration.onDemandEnabled = true;
    ASSERT_TRUE(m_file.write(configuration));

    // A fresh ConfigurationFile on the same path acts as a restart, reading only what reached the
    // disk.
    auto result = vpn::ConfigurationFile(m_file.path()).read();
    EXPECT_FALSE(result.error);
    EXPECT_TRUE(result.configuration == configuration);

    struct stat info {};
    ASSERT_EQ(stat(m_file.path().c_str(), &info), 0);
    // Only the permission bits are compared: read and write for the owner, nothing for group or
    // others.
    EXPECT_EQ(info.st_mode & 0777, 0600u);
}

TEST_F(ConfigurationFileTest, AbsentFieldsStayAbsent)
{
    vpn::Configuration configuration;
    // Only the protocol is set; every other field keeps its default and must read back the same
    // way.
    configuration.protocolConfiguration = vpn::IPSecProtocol {};
    ASSERT_TRUE(m_file.write(configuration));
    EXPECT_TRUE(m_file.read().configuration == configuration);
}

struct DamagedCase {
    const char* name;
    std::string contents;
};

// Each case is a file this code never writes: it reads as nothing saved, once, and is kept
// aside for inspection, whatever it holds.
TEST_F(ConfigurationFileTest, DamagedFileIsMovedAsideAndReadsAsNothingSaved)
{
    const std::string valid = R"({"protocol": {"authenticationMethod": 2, "useExtendedAuthentication": true,
        "disconnectOnSleep": false, "sharedSecretReference": "AAEC"}, "onDemandConnectRules": 1,
        "onDemandEnabled": false, "enabled": true})";
    // Replaces the first match of from in the valid text, so each case differs from a readable
    // file by one change.
    auto replaced = [&](const std::string& from, const std::string& to) {
        auto text = valid;
        return text.replace(text.find(from), from.size(), to);
    };
    // Covers truncated JSON, numbers out of range, fractional or unknown, wrong JSON types, a
    // missing required field, and nesting 100,000 levels deep.
    const DamagedCase cases[] = {
        { "cut short", "{\"enabled\": tru" },
        { "rule count negative", replaced("\"onDemandConnectRules\": 1", "\"onDemandConnectRules\": -1") },
        { "rule count huge", replaced("\"onDemandConnectRules\": 1", "\"onDemandConnectRules\": 4000000000") },
        { "rule count fraction", replaced("\"onDemandConnectRules\": 1", "\"onDemandConnectRules\": 1.5") },
        { "method floating", replaced("\"authenticationMethod\": 2", "\"authenticationMethod\": 1e300") },
        { "method unknown", replaced("\"authenticationMethod\": 2", "\"authenticationMethod\": 1") },
        { "reference byte floating", replaced("\"AAEC\"", "[1e300]") },
        { "reference byte too large", replaced("\"AAEC\"", "[256]") },
        { "reference not base64", replaced("\"AAEC\"", "\"A*EC\"") },
        { "enabled a text", replaced("\"enabled\": true", "\"enabled\": \"yes\"") },
        { "enabled missing", replaced(", \"enabled\": true", "") },
        { "protocol an array", R"({"protocol": [], "onDemandConnectRules": 1, "onDemandEnabled": false, "enabled": true})" },
        { "top level array", "[]" },
        { "too deep", std::string(100000, '[') + std::string(100000, ']') },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A new directory for each case, so a moved-aside copy from one case cannot count toward
        // another.
        test_support::TemporaryDirectory directory;
        vpn::ConfigurationFile file(directory / "vpn.json");
        std::ofstream(file.path()) << c.contents;
        test_support::LogCapture log;

        auto result = file.read();
        EXPECT_FALSE(result.configuration);
        EXPECT_FALSE(result.error);
        EXPECT_FALSE(std::filesystem::exists(file.path()));
        // Exactly one copy is kept beside the original path, and the original is gone.
        EXPECT_EQ(test_support::movedAsideCopies(file.path()).size(), 1u);
        EXPECT_TRUE(log.contains("moved to"));
    }
    // The same valid text reads back in full, so each case above fails only because of its one
    // change.
    std::ofstream(m_file.path()) << valid;
    auto kept = m_file.read().configuration;
    ASSERT_TRUE(kept);
    EXPECT_EQ(kept->protocolConfiguration->sharedSecretReference, (keychain::Bytes { 0, 1, 2 }));
}

TEST_F(ConfigurationFileTest, ReferencesWrittenAsNumberArraysStillRead)
{
    // The reference is written as a JSON array of byte values, not as a string, and must still
    // read back as those bytes.
    std::ofstream(m_file.path()) << R"({"protocol": {"authenticationMethod": 2, "useExtendedAuthentication": true,
        "disconnectOnSleep": false, "passwordReference": [7, 255]}, "onDemandConnectRules": 1,
        "onDemandEnabled": false, "enabled": true})";
    auto read = m_file.read().configuration;
    ASSERT_TRUE(read);
    EXPECT_EQ(read->protocolConfiguration->passwordReference, (keychain::Bytes { 7, 255 }));
}


}

}
