/*
 * Checks the depth-bounded JSON parser. Text is refused once any value would sit deeper than the
 * bound, brackets inside strings do not count as nesting, and accepted text keeps its key order
 * and number forms when dumped.
 */
#include "platform/foundation/BoundedJson.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Wraps inside in levels pairs of square brackets; nested(2, "1") gives [[1]].
std::string nested(int levels, const std::string& inside = "")
{
    return std::string(static_cast<std::size_t>(levels), '[') + inside + std::string(static_cast<std::size_t>(levels), ']');
}

// Opens levels objects, each under key k, then closes them; objects(2, "1") gives {"k":{"k":1}}.
std::string objects(int levels, const std::string& inside)
{
    std::string text;
    for (int level = 0; level < levels; ++level)
        text += R"({"k":)";
    return text + inside + std::string(static_cast<std::size_t>(levels), '}');
}

TEST(BoundedJson, RefusesOnlyWhatIsNestedAsDeepAsTheBound)
{
    const int bound = foundation::kMaximumJsonDepth;
    struct Case {
        const char* name;
        std::string text;
        bool parsed;
    };
    // Read together, the cases show that containers may reach the bound only while empty. A scalar
    // inside them, or an object with a key one level below the bound, is refused because its
    // contents would stand one level past it.
    const Case cases[] = {
        { "empty arrays up to the bound", nested(bound), true },
        { "one array past it", nested(bound + 1), false },
        { "a number inside the bound's containers", nested(bound, "1"), false },
        { "a number one level up", nested(bound - 1, "1"), true },
        { "a string inside the bound's containers", nested(bound, R"("a")"), false },
        { "an object's key at the bound", nested(bound - 1, R"({"a":1})"), false },
        { "an empty object at the bound", nested(bound - 1, "{}"), true },
        { "objects past the bound", objects(bound + 1, "1"), false },
        { "objects within it", objects(bound - 1, "1"), true },
        // Brackets inside strings, escaped quotes included, are text, not nesting.
        { "brackets in a string", R"({"a":")" + std::string(2000, '[') + R"("})", true },
        { "brackets after an escaped quote", R"({"a":"\")" + std::string(2000, '{') + R"(\\"})", true },
        { "a deep value after a string with brackets", R"(["]]]]",)" + nested(bound) + "]", false },
        { "not JSON", "{\"a\":", false },
        { "a scalar", "42", true },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(foundation::parseBoundedJson(c.text).has_value(), c.parsed);
    }
}

TEST(BoundedJson, KeepsTheOrderAndValuesOfWhatItParses)
{
    // The keys z, a, m are out of sorted order, and an escaped quote and a bracket sit inside a
    // string. The exact dump shows the parser neither sorts keys nor reads the bracket as
    // structure.
    auto parsed = foundation::parseBoundedJson(R"({"z":1,"a":[true,null,"x\"]"],"m":{"k":-2.5}})");
    ASSERT_TRUE(parsed);
    EXPECT_EQ(parsed->dump(), R"({"z":1,"a":[true,null,"x\"]"],"m":{"k":-2.5}})");
}

}
