/*
 * Checks that ZavroNumber compares by numeric value whether it holds an integer or a double, that
 * integerValue truncates toward zero and clamps out-of-range doubles to the int64 limits, and that
 * toValue keeps the integer or floating kind when dumped.
 */
#include "core/api/ZavroNumber.h"

#include <gtest/gtest.h>

namespace {

TEST(ZavroNumber, ComparesByValueAcrossIntegerAndFloatingPoint)
{
    struct Case {
        ZavroNumber a;
        ZavroNumber b;
        bool equal;
    };
    // The double 9223372036854775808.0 is exactly 2^63, one past the int64 maximum, so the two
    // must compare unequal even though converting the integer to double would round it up to the
    // same value. The double -2^63 is exactly the int64 minimum, so that pair is equal. NaN equals
    // nothing, not even 0.
    const Case cases[] {
        { 200, 200.0, true },
        { 200, 200, true },
        { 200.5, 200, false },
        { 200, 201, false },
        { 1.5, 1.5, true },
        { 9223372036854775807LL, 9223372036854775808.0, false },
        { -9223372036854775807LL - 1, -9223372036854775808.0, true },
        { 0, std::numeric_limits<double>::quiet_NaN(), false },
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.a == c.b, c.equal) << c.a.doubleValue() << " " << c.b.doubleValue();
        // Equality must hold in both orders, so an integer on the left and a double on the right
        // gives the same answer as the reverse.
        EXPECT_EQ(c.b == c.a, c.equal);
    }
}

TEST(ZavroNumber, IntegerValueTruncatesAndSaturates)
{
    EXPECT_EQ(ZavroNumber(-2.9).integerValue(), -2);
    EXPECT_EQ(ZavroNumber(1e300).integerValue(), std::numeric_limits<std::int64_t>::max());
    EXPECT_EQ(ZavroNumber(-1e300).integerValue(), std::numeric_limits<std::int64_t>::min());
    // 200 built as an integer dumps without a fraction, while 200.0 keeps its ".0", so the kind
    // survives the round trip into a Value.
    EXPECT_EQ(ZavroNumber(200).toValue().dump(), "200");
    EXPECT_EQ(ZavroNumber(200.0).toValue().dump(), "200.0");
}

}
