#include "sim/ScriptParser.h"

#include <gtest/gtest.h>

#include <optional>
#include <sstream>
#include <string>

namespace {

using sim::ScriptParser;
using sim::ScriptStep;
using sim::Seconds;
using sim::StepAction;
using sim::StepFailure;

// An empty `step` marks a line that must be refused.
struct LineCase {
    std::string line;
    std::optional<StepAction> step;
    // A part of the reason when the line is refused.
    std::string error;
};

// Lets gtest print a case as its script line in failure messages.
std::ostream& operator<<(std::ostream& out, const LineCase& c)
{
    return out << c.line;
}

// The row's number and the line's ASCII words: "Row3_tap_10_20_5".
std::string lineCaseName(const testing::TestParamInfo<LineCase>& info)
{
    // For example, index 3 with "tap 10 20.5" gives "Row3_tap_10_20_5". Each run of
    // non-ASCII-alphanumeric bytes, including every byte of the Chinese text, turns into a single
    // '_'. The row number keeps names unique when lines differ only in such text.
    std::string name = "Row" + std::to_string(info.index) + "_";
    for (char c : info.param.line) {
        bool word = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
        if (word)
            name += c;
        else if (name.back() != '_')
            name += '_';
    }
    // Drops the trailing '_' left by closing quotes or text, so `tap "按钮"` at row 0 names
    // "Row0_tap".
    if (name.back() == '_')
        name.pop_back();
    return name;
}

class ScriptLine : public testing::TestWithParam<LineCase> { };

TEST_P(ScriptLine, GivesItsStepOrError)
{
    const auto& c = GetParam();
    auto parsed = ScriptParser::parse(c.line);
    if (c.step) {
        ASSERT_TRUE(std::holds_alternative<std::vector<ScriptStep>>(parsed)) << std::get<StepFailure>(parsed).describe();
        const auto& steps = std::get<std::vector<ScriptStep>>(parsed);
        ASSERT_EQ(steps.size(), 1u);
        EXPECT_EQ(steps[0].action, *c.step);
        return;
    }
    ASSERT_TRUE(std::holds_alternative<StepFailure>(parsed));
    const auto& failure = std::get<StepFailure>(parsed);
    EXPECT_EQ(failure.line, 1);
    // Only a fragment is matched, so the rest of the reason can change without breaking the table.
    EXPECT_NE(failure.reason.find(c.error), std::string::npos) << failure.reason;
}

// The rows fix the quoting rules. Quoted text may hold spaces and the escapes \" and \\, but any
// other backslash is refused, and a space must follow the closing quote. A trailing # comment is
// dropped. Numbers refuse units, negatives and nan. A bare word is refused where text is expected.
// `wait-for` falls back to defaultWaitForTimeout. A screenshot name must be a single bare word or
// quoted text without folders.
INSTANTIATE_TEST_SUITE_P(Table, ScriptLine, testing::Values(
    LineCase { R"(tap "按钮")", sim::TapText { "按钮" }, "" },
    LineCase { "  tap   \"一 键\"  # the button  ", sim::TapText { "一 键" }, "" },
    LineCase { R"(tap "say \"hi\" \\ bye")", sim::TapText { R"(say "hi" \ bye)" }, "" },
    LineCase { "tap 10 20.5", sim::TapPoint { { 10, 20.5 } }, "" },
    LineCase { "wait 1.5", sim::Wait { Seconds(1.5) }, "" },
    LineCase { "wait 0", sim::Wait { Seconds(0) }, "" },
    LineCase { R"(wait-for "连接成功")", sim::WaitFor { "连接成功", ScriptParser::defaultWaitForTimeout }, "" },
    LineCase { R"(wait-for "连接成功" 30)", sim::WaitFor { "连接成功", Seconds(30) }, "" },
    LineCase { R"(expect "已点")", sim::Expect { "已点" }, "" },
    LineCase { R"(expect-not "已点")", sim::ExpectNot { "已点" }, "" },
    LineCase { R"(expect-opened "mailto:")", sim::ExpectOpened { "mailto:" }, "" },
    LineCase { R"(remember "有效期：")", sim::Remember { "有效期：" }, "" },
    LineCase { R"(expect-changed "有效期：")", sim::ExpectChanged { "有效期：" }, "" },
    LineCase { "screenshot home", sim::Screenshot { "home" }, "" },
    LineCase { R"(screenshot "01 launch")", sim::Screenshot { "01 launch" }, "" },
    LineCase { "tap 按钮", std::nullopt, "tap takes" },
    LineCase { R"(tap "")", std::nullopt, "tap takes" },
    LineCase { "tap 10", std::nullopt, "tap takes" },
    LineCase { "tap 10 y", std::nullopt, "tap takes" },
    LineCase { R"(tap "a" "b")", std::nullopt, "tap takes" },
    LineCase { "wait", std::nullopt, "wait takes" },
    LineCase { "wait -1", std::nullopt, "wait takes" },
    LineCase { "wait 2s", std::nullopt, "wait takes" },
    LineCase { "wait nan", std::nullopt, "wait takes" },
    LineCase { R"(wait "2")", std::nullopt, "wait takes" },
    LineCase { R"(wait-for "x" soon)", std::nullopt, "wait-for takes" },
    LineCase { "wait-for x", std::nullopt, "wait-for takes" },
    LineCase { R"(expect "已点" "x")", std::nullopt, "expect takes" },
    LineCase { "expect-not", std::nullopt, "expect-not takes" },
    LineCase { "expect-opened mailto:", std::nullopt, "expect-opened takes" },
    LineCase { "remember", std::nullopt, "remember takes" },
    LineCase { "expect-changed x", std::nullopt, "expect-changed takes" },
    LineCase { "screenshot ../escape", std::nullopt, "without folders" },
    LineCase { "screenshot ..", std::nullopt, "without folders" },
    LineCase { "screenshot a b", std::nullopt, "without folders" },
    LineCase { "press 1 2", std::nullopt, "unknown step \"press\"" },
    LineCase { R"("tap" "x")", std::nullopt, "unknown step" },
    LineCase { R"(tap "open)", std::nullopt, "missing closing quote" },
    LineCase { R"(tap "a\n")", std::nullopt, "backslash" },
    LineCase { R"(tap "a"b)", std::nullopt, "space must follow" },
    LineCase { R"(tap "去兑换" beside "1天会员")", sim::TapText { "去兑换", "1天会员" }, "" },
    LineCase { R"(tap-picture "Zavro_Home_Image 2")", sim::TapPicture { "Zavro_Home_Image 2" }, "" },
    LineCase { R"(tap "a" beside)", std::nullopt, "tap takes" },
    LineCase { R"(tap "a" by "b")", std::nullopt, "tap takes" },
    LineCase { R"(tap "a" "beside" "b")", std::nullopt, "tap takes" },
    LineCase { R"(tap "a" beside "")", std::nullopt, "tap takes" },
    LineCase { "tap-picture", std::nullopt, "tap-picture takes" },
    LineCase { "tap-picture Zavro_Home_Image", std::nullopt, "tap-picture takes" },
    LineCase { R"(tap-picture "a" "b")", std::nullopt, "tap-picture takes" }),
    lineCaseName);

TEST(ScriptParser, NumbersStepsByLineAndSkipsBlankAndCommentLines)
{
    auto parsed = ScriptParser::parse("# walk-through\n\ntap \"按钮\"\r\n   # note\nexpect \"已点\"\n");
    ASSERT_TRUE(std::holds_alternative<std::vector<ScriptStep>>(parsed));
    const auto& steps = std::get<std::vector<ScriptStep>>(parsed);
    ASSERT_EQ(steps.size(), 2u);
    EXPECT_EQ(steps[0].line, 3);
    EXPECT_EQ(steps[0].source, "tap \"按钮\"");
    EXPECT_EQ(steps[1].line, 5);
    EXPECT_EQ(steps[1].action, StepAction(sim::Expect { "已点" }));
}

// Each way of writing a step that the usage text shows, its placeholders filled in, is a step.
TEST(ScriptParser, EveryFormTheUsageShowsParses)
{
    // "[SECONDS]" comes before "SECONDS", so an optional bracketed argument is replaced whole and
    // no brackets are left around the number.
    const std::pair<std::string, std::string> placeholders[] = {
        { "[SECONDS]", "3" }, { "SECONDS", "2" }, { "X Y", "1 2" }, { "NAME", "shot" },
    };
    std::istringstream lines(ScriptParser::usage());
    int forms = 0;
    for (std::string line; std::getline(lines, line); ++forms) {
        // The form ends at the first double space, and the description after it is not parsed.
        // With no double space, npos keeps the whole line.
        std::string written = line.substr(0, line.find("  "));
        for (const auto& [placeholder, value] : placeholders) {
            if (auto at = written.find(placeholder); at != std::string::npos)
                written.replace(at, placeholder.size(), value);
        }
        auto parsed = ScriptParser::parse(written);
        EXPECT_TRUE(std::holds_alternative<std::vector<ScriptStep>>(parsed)) << line << ": " << std::get<StepFailure>(parsed).describe();
    }
    // Guards against an empty usage text passing the loop above without a single check.
    EXPECT_GT(forms, 0);
}

TEST(ScriptParser, StopsAtTheFirstBadLineNamingIt)
{
    auto parsed = ScriptParser::parse("tap 1 2\nwait soon\nbogus\n");
    ASSERT_TRUE(std::holds_alternative<StepFailure>(parsed));
    const auto& failure = std::get<StepFailure>(parsed);
    EXPECT_EQ(failure.line, 2);
    EXPECT_EQ(failure.source, "wait soon");
    // rfind at position 0 tests that describe() starts with the line number and source.
    EXPECT_EQ(failure.describe().rfind("line 2 (wait soon): ", 0), 0u) << failure.describe();
}

}
