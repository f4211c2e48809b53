/*
 * Tests the tools singleton's time conversions and its device checks, with TZ set for each case
 * through ScopedEnvironment. Date text is turned into epoch text and back again. The tablet check
 * follows the idiom of the current device profile.
 */
#include "StoreTestSupport.h"

#include "core/store/ZavroTools.h"
#include "platform/foundation/Device.h"
#include "support/ScopedEnvironment.h"

#include <chrono>

namespace {

constexpr const char* kFull = "yyyy-MM-dd HH:mm:ss";
constexpr const char* kDay = "yyyy-MM-dd";

// Both calls return the same object.
TEST(ZavroTools, OneInstance)
{
    EXPECT_EQ(&ZavroTools::shareInstance(), &ZavroTools::shareInstance());
}

struct TimeCase {
    const char* zone;
    const char* input;
    const char* format;
    const char* expected;
};

TEST(ZavroTools, EpochTextToDateTextReadsThirteenCharactersAsMilliseconds)
{
    // 1700000000 s is 2023-11-14 22:13:20 in UTC and eight hours later in Shanghai. With 13
    // characters the text is read as milliseconds and the 999 ms are dropped. "1700000000秒秒秒" is
    // 13 characters, so its leading 1700000000 counts as ms, which is 1700000 s = 19 days +
    // 16:13:20, hence 1970-01-20. Unreadable or empty text counts as 0, which is 08:00 in
    // Shanghai.
    const TimeCase cases[] {
        { "Asia/Shanghai", "1700000000", kFull, "2023-11-15 06:13:20" },
        { "Asia/Shanghai", "1700000000000", kFull, "2023-11-15 06:13:20" },
        { "Asia/Shanghai", "1700000000999", kFull, "2023-11-15 06:13:20" },
        { "Asia/Shanghai", "1700000000999", kDay, "2023-11-15" },
        { "UTC", "1700000000999", kDay, "2023-11-14" },
        { "UTC", "1700000000", kFull, "2023-11-14 22:13:20" },
        // 12 and 14 characters are seconds, whatever they look like.
        { "UTC", "001700000000", kFull, "2023-11-14 22:13:20" },
        { "UTC", " 1700000000x", kFull, "2023-11-14 22:13:20" },
        { "UTC", "00001700000000", kFull, "2023-11-14 22:13:20" },
        // 13 characters counted as the platform counts them, not in bytes.
        { "UTC", "1700000000秒秒秒", kFull, "1970-01-20 16:13:20" },
        { "UTC", "-86400", kDay, "1969-12-31" },
        { "Asia/Shanghai", "abc", kFull, "1970-01-01 08:00:00" },
        { "UTC", "", kFull, "1970-01-01 00:00:00" },
    };
    for (const auto& c : cases) {
        test_support::ScopedEnvironment zone;
        zone.set("TZ", c.zone);
        EXPECT_EQ(ZavroTools::shareInstance().getZavroTimeWithSeconds(c.input, c.format), c.expected)
            << c.zone << " " << c.input;
    }
    // Far beyond any calendar: formatting must simply not fail hard.
    ZavroTools::shareInstance().getZavroTimeWithSeconds("99999999999999999999", kFull);
}

TEST(ZavroTools, DateTextToEpochMilliseconds)
{
    // The same text parsed in UTC lands 8 hours (28800 s) later than in Shanghai. A date alone is
    // local midnight, 1700000000 − 22400 s. Text that does not fill the whole format gives "0",
    // and times before 1970 come out negative.
    const TimeCase cases[] {
        { "Asia/Shanghai", "2023-11-15 06:13:20", kFull, "1700000000000" },
        { "UTC", "2023-11-15 06:13:20", kFull, "1700028800000" },
        { "Asia/Shanghai", "2023-11-15", kDay, "1699977600000" },
        { "UTC", "1969-12-31 23:59:59", kFull, "-1000" },
        { "UTC", "2023-11-15", kFull, "0" },
        { "UTC", "yesterday", kFull, "0" },
        { "UTC", "", kDay, "0" },
    };
    for (const auto& c : cases) {
        test_support::ScopedEnvironment zone;
        zone.set("TZ", c.zone);
        EXPECT_EQ(ZavroTools::shareInstance().getZavroSecondsWithTime(c.input, c.format), c.expected)
            << c.zone << " " << c.input;
    }
}

TEST(ZavroTools, NowIsTheCurrentWholeSecondInMilliseconds)
{
    for (const char* name : { "Asia/Shanghai", "UTC" }) {
        test_support::ScopedEnvironment zone;
        zone.set("TZ", name);
        auto before = std::chrono::system_clock::now();
        auto now = ZavroTools::shareInstance().getZavroNowTime();
        auto after = std::chrono::system_clock::now();
        // The current time is truncated to the second, so the value is 13 digits ending in 000. It
        // is no later than `after` and less than one second before `before`.
        ASSERT_EQ(now.size(), 13u) << now;
        EXPECT_TRUE(now.ends_with("000")) << now;
        auto milliseconds = std::chrono::milliseconds(std::stoll(now));
        EXPECT_LE(milliseconds, std::chrono::duration_cast<std::chrono::milliseconds>(after.time_since_epoch())) << name;
        EXPECT_GT(milliseconds + std::chrono::seconds(1), std::chrono::duration_cast<std::chrono::milliseconds>(before.time_since_epoch())) << name;
    }
}

TEST(ZavroTools, TabletTestFollowsTheDeviceIdiom)
{
    const auto previous = foundation::Device::current();
    const std::pair<const char*, bool> cases[] { { "phone", false }, { "phone-old", false }, { "tablet", true } };
    for (const auto& [name, tablet] : cases) {
        // Each profile named here is assumed to exist, since the lookup result is dereferenced
        // unchecked.
        foundation::Device::setCurrent(*foundation::Device::profileNamed(name));
        EXPECT_EQ(ZavroTools::shareInstance().deviceZavroIsIpad(), tablet) << name;
    }
    // The profile is restored because the current device is process-wide; the ad check that
    // follows runs under that restored profile.
    foundation::Device::setCurrent(previous);
    EXPECT_FALSE(ZavroTools::shareInstance().showZavroAdAction());
}

}
