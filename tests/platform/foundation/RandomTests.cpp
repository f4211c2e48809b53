#include "platform/foundation/Random.h"

#include <gtest/gtest.h>

#include <set>

namespace {

// Catches a constant, a counter or a source that never sets some bits.
TEST(Random, DrawsDifferMostlyAndUseEveryBit)
{
    std::set<std::uint32_t> seen;
    std::uint32_t ored = 0;
    std::uint32_t anded = ~0u;
    for (int i = 0; i < 2000; ++i) {
        auto value = foundation::random32();
        seen.insert(value);
        ored |= value;
        anded &= value;
    }
    EXPECT_GE(seen.size(), 1990u);
    EXPECT_EQ(ored, ~0u);
    EXPECT_EQ(anded, 0u);
}

}
