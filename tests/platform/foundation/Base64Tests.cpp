/*
 * Checks that base64 encoding pads to whole four-character groups and that decoding accepts only
 * text this encoder could have produced.
 */
#include "platform/foundation/Base64.h"

#include <gtest/gtest.h>

#include <numeric>

namespace {

using Bytes = std::vector<std::uint8_t>;

Bytes bytesOf(std::string_view text)
{
    return Bytes(text.begin(), text.end());
}

TEST(Base64, EncodesWithPaddingAndReadsBack)
{
    // Zero to three input bytes cover every padding case: one leftover byte gives two '=', two
    // give one, and three give none.
    const std::pair<const char*, const char*> cases[] = { { "", "" }, { "a", "YQ==" }, { "ab", "YWI=" }, { "abc", "YWJj" } };
    for (const auto& [bytes, text] : cases) {
        EXPECT_EQ(foundation::base64Encode(bytesOf(bytes)), text);
        EXPECT_EQ(foundation::base64Decode(text), bytesOf(bytes)) << text;
    }
    // Holds each of the 256 byte values once, so any wrongly mapped symbol breaks the round trip.
    Bytes every(256);
    std::iota(every.begin(), every.end(), 0);
    EXPECT_EQ(foundation::base64Decode(foundation::base64Encode(every)), every);
}

// OpenSSL alone would skip blanks and keep padding as zero bytes; none of these is ours.
TEST(Base64, RefusesAnythingItWouldNotHaveWritten)
{
    for (const char* text : { "YQ=", "Y===", "YQ==YQ==", "A*EC", " YQ==", "YQ==\n", "====" })
        EXPECT_EQ(foundation::base64Decode(text), std::nullopt) << text;
}

}
