/*
 * Checks a formatter built from a pattern: it formats seconds since 1970 as local time and parses
 * text back to seconds, in the zone named by TZ. The fixture sets TZ and the language list for
 * every test and restores them afterwards. A formatter uses the zone in force when it is made,
 * which is why each case builds a new one after changing TZ.
 */
#include "platform/foundation/DateFormatter.h"
#include "support/ScopedEnvironment.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

using foundation::DateFormatter;

class DateFormatterTest : public testing::Test {
protected:
    DateFormatterTest()
    {
        m_environment.set("TZ", "Asia/Shanghai").set("ZAVRO_LANGUAGES", "zh-Hans-CN");
    }

    test_support::ScopedEnvironment m_environment;
};

TEST_F(DateFormatterTest, FormatsInTheTimeZoneSetBeforeTheFormatterIsMade)
{
    struct Case {
        const char* zone;
        double seconds;
        const char* expected;
    };
    // The New York cases lie in summer and winter and show offsets of four and five hours. The
    // fractional case shows that the fraction is dropped, not rounded, and -1 gives one second
    // before the 08:00:00 that 0 gives.
    const Case cases[] = {
        { "Asia/Shanghai", 0, "1970-01-01 08:00:00" },
        { "UTC", 0, "1970-01-01 00:00:00" },
        { "America/New_York", 1719835200, "2024-07-01 08:00:00" },
        { "America/New_York", 1704110400, "2024-01-01 07:00:00" },
        { "Asia/Shanghai", 1700000000.999, "2023-11-15 06:13:20" },
        { "Asia/Shanghai", -1, "1970-01-01 07:59:59" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.zone);
        m_environment.set("TZ", c.zone);
        EXPECT_EQ(DateFormatter("yyyy-MM-dd HH:mm:ss").format(c.seconds), c.expected);
    }
}

TEST_F(DateFormatterTest, ParsesOnlyTextsThatMatchThePatternWhole)
{
    struct Case {
        const char* pattern;
        const char* text;
        std::optional<double> seconds;
    };
    // Parsing uses the fixture's Shanghai zone, so 08:00:00 on the first day is 0, and a date-only
    // pattern gives that day's local midnight. Text is refused when a field is out of range, when
    // anything is missing or trailing, when it is empty, or when non-digit bytes stand where
    // digits belong.
    const Case cases[] = {
        { "yyyy-MM-dd HH:mm:ss", "1970-01-01 08:00:00", 0 },
        { "yyyy-MM-dd HH:mm:ss", "2023-11-15 06:13:20", 1700000000 },
        { "yyyy-MM-dd", "2024-02-29", 1709136000 },
        { "yyyy-MM-dd", "2024-02-30", std::nullopt },
        { "yyyy-MM-dd HH:mm:ss", "2024-13-01 00:00:00", std::nullopt },
        { "yyyy-MM-dd HH:mm:ss", "2024-01-01 00:00:00 and more", std::nullopt },
        { "yyyy-MM-dd HH:mm:ss", "2024-01-01", std::nullopt },
        { "yyyy-MM-dd HH:mm:ss", "", std::nullopt },
        { "yyyy-MM-dd HH:mm:ss", "1700000000", std::nullopt },
        { "yyyy-MM-dd HH:mm:ss", "2024-01-01 \xff\xfe:00:00", std::nullopt },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(DateFormatter(c.pattern).parse(c.text), c.seconds);
    }
}

TEST_F(DateFormatterTest, CurrentSecondSurvivesFormattingAndParsing)
{
    DateFormatter formatter("yyyy-MM-dd HH:mm:ss");
    double now = foundation::nowSecondsSince1970();
    EXPECT_GT(now, 1.7e9);
    // Formatting drops the fraction, so the round trip gives the floor of now.
    EXPECT_EQ(formatter.parse(formatter.format(now)), std::floor(now));
}

TEST_F(DateFormatterTest, ValuesOutsideTheCalendarDoNotCrash)
{
    DateFormatter formatter("yyyy-MM-dd HH:mm:ss");
    // NaN and infinity format as an empty string. The calls after them have no expectation and
    // only need to return.
    EXPECT_EQ(formatter.format(std::numeric_limits<double>::quiet_NaN()), "");
    EXPECT_EQ(formatter.format(std::numeric_limits<double>::infinity()), "");
    formatter.format(1e300);
    formatter.format(-1e300);
    formatter.parse(std::string(100000, '9'));
}

TEST_F(DateFormatterTest, UnusablePatternFormatsNothing)
{
    // A pattern the formatter cannot use gives an empty string when formatting and nothing when
    // parsing.
    DateFormatter formatter("yyyy-MM-dd jj");
    EXPECT_EQ(formatter.format(0), "");
    EXPECT_EQ(formatter.parse("1970-01-01 00"), std::nullopt);
}

}
