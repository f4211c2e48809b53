#include "VpnFixture.h"

#include <fstream>
#include <sys/stat.h>

namespace vpn_test {

namespace {

using ConfigurationFileTest = VpnFixture;

TEST_F(ConfigurationFileTest, NothingSavedYetIsNoConfigurationAndNoError)
{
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

    auto result = vpn::ConfigurationFile(m_file.path()).read();
    EXPECT_FALSE(result.error);
    EXPECT_TRUE(result.configuration == configuration);

    struct stat info {};
    ASSERT_EQ(stat(m_file.path().c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u);
}

TEST_F(ConfigurationFileTest, AbsentFieldsStayAbsent)
{
    vpn::Configuration configuration;
    configuration.protocolConfiguration = vpn::IPSecProtocol {};
    ASSERT_TRUE(m_file.write(configuration));
    EXPECT_TRUE(m_file.read().configuration == configuration);
}

TEST_F(ConfigurationFileTest, DamagedFileIsMovedAsideAndReadsAsNothingSaved)
{
    std::ofstream(m_file.path()) << "{\"enabled\": tru";
    auto result = m_file.read();
    EXPECT_FALSE(result.configuration);
    EXPECT_FALSE(result.error);
    EXPECT_TRUE(std::filesystem::exists(m_file.path().string() + ".damaged"));
}

}

}
