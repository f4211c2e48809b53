/*
 * Checks the device profiles: lookup by name, the current profile chosen by an environment setting
 * unless replaced in code, and a single log line for an unknown name. It also checks the preferred
 * language list, taken from a setting or else from the process locale, and the part-by-part
 * comparison of dotted system versions.
 */
#include "platform/foundation/Device.h"
#include "support/LogCapture.h"
#include "support/ScopedEnvironment.h"

#include <gtest/gtest.h>

namespace {

using foundation::Device;
using foundation::Idiom;

TEST(Device, ProfilesAreFoundByName)
{
    // These four names match, in the same order, the list the unknown-name log line gives.
    for (const char* name : { "phone", "phone-notch", "tablet", "phone-old" }) {
        const auto* profile = Device::profileNamed(name);
        ASSERT_TRUE(profile) << name;
        EXPECT_EQ(profile->name, name);
    }
    EXPECT_EQ(Device::profileNamed("simulator"), nullptr);
    EXPECT_EQ(Device::profileNamed("tablet")->idiom, Idiom::Tablet);
    // 14.3 falls between the system versions of the two profiles.
    EXPECT_FALSE(foundation::systemVersionAtLeast(Device::profileNamed("phone-old")->systemVersion, "14.3"));
    EXPECT_TRUE(foundation::systemVersionAtLeast(Device::profileNamed("phone")->systemVersion, "14.3"));
}

TEST(Device, CurrentFollowsTheSettingUntilReplaced)
{
    test_support::ScopedEnvironment environment;
    // The test starts with no device setting, so current gives the phone profile.
    EXPECT_EQ(Device::current().name, "phone");
    environment.set("ZAVRO_DEVICE", "tablet");
    // Current reads the setting again on each call, so the change shows at once.
    EXPECT_EQ(Device::current().idiom, Idiom::Tablet);

    // A profile set in code takes precedence over the environment.
    Device::setCurrent(*Device::profileNamed("phone-notch"));
    EXPECT_EQ(Device::current().statusBarHeight, 44);
    EXPECT_EQ(Device::current().bottomSafeAreaInset, 34);
    // Clearing the replacement makes current follow the environment again, which still names
    // tablet.
    Device::setCurrent(std::nullopt);
    EXPECT_EQ(Device::current().name, "tablet");
}

TEST(Device, UnknownProfileNameIsLoggedOnceAndGivesThePhone)
{
    // A new name each run, as each name is logged only once per process.
    static int run = 0;
    test_support::ScopedEnvironment environment;
    environment.set("ZAVRO_DEVICE", "watch-" + std::to_string(++run));
    test_support::LogCapture log;
    // The second lookup shows the fallback repeats without a second log line.
    EXPECT_EQ(Device::current().name, "phone");
    EXPECT_EQ(Device::current().name, "phone");
    EXPECT_EQ(log.lines().size(), 1u);
    EXPECT_TRUE(log.contains("watch-"));
    // The log line lists every known profile name, so the valid choices can be seen.
    EXPECT_TRUE(log.contains("the profiles are phone, phone-notch, tablet, phone-old"));
}

TEST(Device, PreferredLanguagesComeFromTheSettingElseTheProcessLocale)
{
    struct Case {
        const char* languages;
        const char* lcAll;
        const char* lang;
        std::vector<std::string> expected;
    };
    // The setting is a comma list with blanks trimmed, and one holding no names, such as ' , ',
    // falls back to the locale. A locale has its encoding and @ modifier dropped and its
    // underscore turned into a hyphen, and Chinese and Serbian gain a script. C, POSIX, an unset
    // value or an unparseable one give en-US, and LC_ALL wins over LANG.
    const Case cases[] = {
        { "zh-Hans-CN, en-US", nullptr, "de_DE.UTF-8", { "zh-Hans-CN", "en-US" } },
        { " , ", nullptr, "zh_CN.UTF-8", { "zh-Hans-CN" } },
        { nullptr, nullptr, "zh_CN.UTF-8", { "zh-Hans-CN" } },
        { nullptr, nullptr, "zh_TW.UTF-8", { "zh-Hant-TW" } },
        { nullptr, nullptr, "en_US.UTF-8", { "en-US" } },
        { nullptr, nullptr, "de_DE@euro", { "de-DE" } },
        { nullptr, nullptr, "ja_JP", { "ja-JP" } },
        { nullptr, nullptr, "sr_RS", { "sr-Cyrl-RS" } },
        { nullptr, nullptr, "C", { "en-US" } },
        { nullptr, nullptr, "POSIX", { "en-US" } },
        { nullptr, nullptr, nullptr, { "en-US" } },
        { nullptr, nullptr, "??\xff", { "en-US" } },
        { nullptr, "zh_CN.UTF-8", "en_US.UTF-8", { "zh-Hans-CN" } },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.lang ? c.lang : "(unset)");
        test_support::ScopedEnvironment environment;
        // LC_MESSAGES is cleared in every case so only LC_ALL and LANG decide. A null in the table
        // means the variable is unset, not set to empty.
        environment.unset("LC_MESSAGES");
        for (auto [name, value] : { std::pair { "ZAVRO_LANGUAGES", c.languages }, { "LC_ALL", c.lcAll }, { "LANG", c.lang } }) {
            if (value)
                environment.set(name, value);
            else
                environment.unset(name);
        }
        EXPECT_EQ(Device::preferredLanguages(), c.expected);
    }
}

TEST(Device, SystemVersionsCompareByNumberPartByPart)
{
    struct Case {
        const char* version;
        const char* minimum;
        bool atLeast;
    };
    // Parts compare as numbers, so 14.10 beats 14.3, and missing parts count as zero, so 14 equals
    // 14.0.0. A part too long for any integer still compares, and its leading zero changes
    // nothing. An empty or non-numeric version is not at least 14.3, while an empty minimum is
    // met.
    const Case cases[] = {
        { "14.3", "14.3", true },
        { "14.3.0", "14.3", true },
        { "14", "14.0.0", true },
        { "14.2.1", "14.3", false },
        { "14.10", "14.3", true },
        { "13.7", "14.3", false },
        { "17.2", "14.3", true },
        { "099999999999999999999999999.1", "14.3", true },
        { "14.3", "99999999999999999999999999", false },
        { "", "14.3", false },
        { "beta", "14.3", false },
        { "14.3", "", true },
    };
    for (const auto& c : cases)
        EXPECT_EQ(foundation::systemVersionAtLeast(c.version, c.minimum), c.atLeast) << c.version << " vs " << c.minimum;
}

}
