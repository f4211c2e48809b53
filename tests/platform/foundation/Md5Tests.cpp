/*
 * Checks MD5 digests against fixed lower-case hexadecimal values, covering empty input, non-ASCII
 * UTF-8 text and input with an embedded NUL.
 */
#include "platform/foundation/Md5.h"

#include <gtest/gtest.h>

namespace {

TEST(Md5, KnownDigestsInLowerCaseHex)
{
    // sizeof minus one keeps the inner NUL and drops only the terminator, so the input is three
    // bytes.
    const char withNul[] = "a\0b";
    const std::pair<std::string, const char*> cases[] = {
        { "", "d41d8cd98f00b204e9800998ecf8427e" },
        { "abc", "900150983cd24fb0d6963f7d28e17f72" },
        { "The quick brown fox jumps over the lazy dog", "9e107d9d372bb6826bd81d3542a419d6" },
        { "扎沃加速器", "8db21897a6fca8c130eee85965fb6401" },
        { std::string(withNul, sizeof withNul - 1), "70350f6027bce3713f6b76473084309b" },
    };
    for (const auto& [text, digest] : cases)
        EXPECT_EQ(foundation::md5Hex(text), digest) << text;
}

}
