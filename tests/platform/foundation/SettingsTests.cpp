/*
 * Checks the program's settings: build-time constants that an environment variable can override,
 * the fallback when a variable is unset or empty, and where the data and resources folders come
 * from. Each test changes the environment through a scoped object that restores it afterwards. The
 * data folder tests point the folder into a temporary directory.
 */
#include "platform/foundation/BuildSettings.h"
#include "platform/foundation/Settings.h"
#include "support/ScopedEnvironment.h"
#include "support/TemporaryDirectory.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <sys/stat.h>

namespace {

// Pairs an overriding variable with its reader and with the build constant the reader must give
// while the variable is unset.
struct BuildSetting {
    const char* variable;
    std::string (*read)();
    const char* builtIn;
};

const BuildSetting kBuildSettings[] = {
    { "ZAVRO_SERVICE_HOST", foundation::serviceHost, foundation::build::kServiceHost },
    { "ZAVRO_SIGNING_SALT", foundation::signingSalt, foundation::build::kSigningSalt },
    { "ZAVRO_STORE_ID", foundation::storeId, foundation::build::kStoreId },
    { "ZAVRO_AD_UNIT_ID", foundation::adUnitId, foundation::build::kAdUnitId },
    { "ZAVRO_ANALYTICS_KEY", foundation::analyticsKey, foundation::build::kAnalyticsKey },
};

TEST(Settings, BuildConstantsGiveWayToTheirEnvironmentVariables)
{
    for (const auto& setting : kBuildSettings) {
        SCOPED_TRACE(setting.variable);
        test_support::ScopedEnvironment environment;
        // The variable is unset first, so the built-in value shows even if the outer environment
        // defines it.
        environment.unset(setting.variable);
        EXPECT_EQ(setting.read(), setting.builtIn);
        environment.set(setting.variable, "overridden");
        EXPECT_EQ(setting.read(), "overridden");
    }
}

// The service checks signatures made with a salt of this form; the analytics service takes
// keys of this form.
TEST(Settings, BuiltInSaltAndAnalyticsKeyHaveTheirForm)
{
    const std::string salt = foundation::build::kSigningSalt;
    // Only the length and character classes are checked, never the value itself.
    EXPECT_EQ(salt.size(), 64u);
    EXPECT_TRUE(std::all_of(salt.begin(), salt.end(), [](unsigned char c) { return std::isalnum(c); })) << salt;

    const std::string key = foundation::build::kAnalyticsKey;
    EXPECT_EQ(key.size(), 32u);
    EXPECT_EQ(key.find_first_not_of("0123456789ABCDEF"), std::string::npos) << key;
}

TEST(Settings, EnvironmentSettingFallsBackWhenUnsetOrEmpty)
{
    test_support::ScopedEnvironment environment;
    environment.unset("ZAVRO_TEST_SETTING");
    // Unset and empty are both treated as absent; only a non-empty value replaces the fallback.
    EXPECT_EQ(foundation::environmentSetting("ZAVRO_TEST_SETTING", "fallback"), "fallback");
    environment.set("ZAVRO_TEST_SETTING", "");
    EXPECT_EQ(foundation::environmentSetting("ZAVRO_TEST_SETTING", "fallback"), "fallback");
    environment.set("ZAVRO_TEST_SETTING", "value");
    EXPECT_EQ(foundation::environmentSetting("ZAVRO_TEST_SETTING", "fallback"), "value");
}

TEST(Settings, DataDirectoryIsMadePrivateOnFirstUse)
{
    test_support::TemporaryDirectory root;
    auto wanted = root / "nested" / "data";
    test_support::ScopedEnvironment environment;
    environment.set("ZAVRO_DATA_DIR", wanted.string());

    // The folder does not exist before this call, so dataDirectory creates it, with the level
    // above, and gives the last level permissions 0700.
    EXPECT_EQ(foundation::dataDirectory(), wanted);
    struct stat info {};
    ASSERT_EQ(stat(wanted.c_str(), &info), 0);
    EXPECT_TRUE(S_ISDIR(info.st_mode));
    EXPECT_EQ(info.st_mode & 0777, 0700u);
}

TEST(Settings, DataDirectoryFollowsXdgThenHomeWhenNotSet)
{
    test_support::TemporaryDirectory root;
    test_support::ScopedEnvironment environment;
    environment.unset("ZAVRO_DATA_DIR").set("XDG_DATA_HOME", (root / "xdg").string()).set("HOME", (root / "home").string());
    // With the override unset, XDG_DATA_HOME is used before HOME; without it the folder goes under
    // HOME/.local/share.
    EXPECT_EQ(foundation::dataDirectory(), root / "xdg" / "zavro-accelerator");
    environment.unset("XDG_DATA_HOME");
    EXPECT_EQ(foundation::dataDirectory(), root / "home" / ".local" / "share" / "zavro-accelerator");
}

TEST(Settings, ResourcesDirectoryDefaultsToTheSourceTree)
{
    test_support::ScopedEnvironment environment;
    environment.unset("ZAVRO_RESOURCES_DIR");
    // With no override, the folder is the one fixed at build time.
    EXPECT_EQ(foundation::resourcesDirectory(), foundation::build::kResourcesDir);
    environment.set("ZAVRO_RESOURCES_DIR", "/elsewhere");
    EXPECT_EQ(foundation::resourcesDirectory(), "/elsewhere");
}

}
