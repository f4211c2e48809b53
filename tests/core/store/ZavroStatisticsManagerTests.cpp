/*
 * Tests the statistics manager's device number and attribution-token text. The device number is a
 * stamped random text with 18 random characters. It is kept in the test's own user-defaults file,
 * so it survives restart(), and the set action replaces it. The token text depends on the current
 * device profile, its system version and the token source. Both the source and the profile are
 * process-wide, so the fixture puts them back after each test.
 */
#include "StoreTestSupport.h"

#include "core/store/ZavroStatisticsManager.h"
#include "platform/foundation/Device.h"
#include "platform/services/AttributionToken.h"
#include "support/LogCapture.h"
#include "support/ScopedEnvironment.h"

namespace {

class ZavroStatisticsManagerTest : public FreshStoreTest {
protected:
    // Clears the token source set by a test and restores the profile that was current when the
    // fixture was built.
    void TearDown() override
    {
        services::AttributionToken::setSource({});
        foundation::Device::setCurrent(m_profile);
    }

    void useSystemVersion(const std::string& version)
    {
        auto profile = m_profile;
        profile.systemVersion = version;
        foundation::Device::setCurrent(profile);
    }

    // Captured at construction, before any test changes the current device.
    const foundation::DeviceProfile m_profile { foundation::Device::current() };
};

TEST_F(ZavroStatisticsManagerTest, DeviceNumberIsMadeOnceAndKeptAcrossRestarts)
{
    auto number = ZavroStatisticsManager::zavroNormalGetDeviceNumAction();
    expectStampedRandomText(number, 18);
    EXPECT_EQ(ZavroStatisticsManager::zavroNormalGetDeviceNumAction(), number);

    restart();
    EXPECT_EQ(ZavroStatisticsManager::zavroNormalGetDeviceNumAction(), number);

    // The set action makes a new number and stores it, so it, not the first one, is found after a
    // restart.
    auto replaced = ZavroStatisticsManager::zavroNormalSetDeviceNumAction();
    restart();
    EXPECT_EQ(ZavroStatisticsManager::zavroNormalGetDeviceNumAction(), replaced);
}

TEST_F(ZavroStatisticsManagerTest, ThreadsRacingOnAFreshStoreGetOneDeviceNumber)
{
    // The set of answers has one member only when every thread got the same number, so creating it
    // on a fresh store must happen once.
    auto numbers = answersOfEightRacingThreads(&ZavroStatisticsManager::zavroNormalGetDeviceNumAction);
    ASSERT_EQ(numbers.size(), 1u);
    // The number the racing threads agreed on is also the stored one.
    restart();
    EXPECT_EQ(ZavroStatisticsManager::zavroNormalGetDeviceNumAction(), *numbers.begin());
}

TEST_F(ZavroStatisticsManagerTest, TokenTextFollowsSystemVersionAndSource)
{
    struct Case {
        const char* profile;
        const char* systemVersion;
        bool tokenAvailable;
        const char* expected;
        int requests;
    };
    // The phone-old profile and version 14.2.1 get the too-old text without asking the source (0
    // requests). From 14.3 on the source is asked once per call, and its failure gives the failure
    // text.
    const Case cases[] {
        { "phone-old", nullptr, true, "iPhone版本过低", 0 },
        { "phone", "14.2.1", true, "iPhone版本过低", 0 },
        { "phone", "14.3", true, "token-abc", 1 },
        { "phone", nullptr, true, "token-abc", 1 },
        { "phone", nullptr, false, "Token获取失败", 1 },
    };
    for (const auto& c : cases) {
        const auto* profile = foundation::Device::profileNamed(c.profile);
        ASSERT_TRUE(profile) << c.profile;
        auto chosen = *profile;
        if (c.systemVersion)
            chosen.systemVersion = c.systemVersion;
        foundation::Device::setCurrent(chosen);

        int requests = 0;
        // The source counts its calls so each case can tell whether the manager asked at all.
        services::AttributionToken::setSource([&] {
            ++requests;
            if (c.tokenAvailable)
                return services::AttributionToken::Result { "token-abc", {} };
            return services::AttributionToken::Result { std::nullopt, "no attribution" };
        });
        test_support::LogCapture log;
        EXPECT_EQ(ZavroStatisticsManager::zavroNormalGetTokenAction(), c.expected) << chosen.systemVersion;
        EXPECT_EQ(requests, c.requests) << chosen.systemVersion;
        // The error line appears only when the source was asked and failed, which is the last case
        // only.
        EXPECT_EQ(log.contains("zavro Error = no attribution"), !c.tokenAvailable && c.requests) << chosen.systemVersion;
    }
}

TEST_F(ZavroStatisticsManagerTest, TokenIsAskedForOnEveryCall)
{
    useSystemVersion("16.7");
    int requests = 0;
    services::AttributionToken::setSource([&] {
        ++requests;
        return services::AttributionToken::Result { "token-" + std::to_string(requests), {} };
    });
    EXPECT_EQ(ZavroStatisticsManager::zavroNormalGetTokenAction(), "token-1");
    // No token is cached: the second call asks again and gets token-2.
    EXPECT_EQ(ZavroStatisticsManager::zavroNormalGetTokenAction(), "token-2");
}

TEST_F(ZavroStatisticsManagerTest, DefaultTokenSourceFailsWithoutASetting)
{
    useSystemVersion("16.7");
    test_support::ScopedEnvironment environment;
    // Without a source set and without the variable, the call gives the failure text and logs
    // "attribution unavailable"; once the variable is set, its value is returned.
    environment.unset("ZAVRO_ATTRIBUTION_TOKEN");
    test_support::LogCapture log;
    EXPECT_EQ(ZavroStatisticsManager::zavroNormalGetTokenAction(), "Token获取失败");
    EXPECT_TRUE(log.contains("zavro Error = attribution unavailable"));

    environment.set("ZAVRO_ATTRIBUTION_TOKEN", "from-environment");
    EXPECT_EQ(ZavroStatisticsManager::zavroNormalGetTokenAction(), "from-environment");
}

}
