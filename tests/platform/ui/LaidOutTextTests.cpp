/*
 * Tests the bound on how much of a text is laid out and drawn. laidOutPrefix must return a prefix
 * of the text's own bytes that is valid UTF-8 and stays within a cluster count and a code-point
 * count. It cuts inside a cluster only when one cluster exceeds maxLaidOutClusterCodePoints.
 * TextLayout, sizeWithAttributes, Label and RichTextLabel must all work from laidOutStart, the
 * prefix plus the cut mark. Further tests check colour ranges and taps across the cut on a
 * rich-text label, and which lines a wrapped label keeps for its height and line limit.
 */
#include "InkExtent.h"

#include "support/HostileTexts.h"

#include "platform/ui/Label.h"
#include "platform/ui/LaidOutText.h"
#include "platform/ui/Renderer.h"
#include "platform/ui/RichTextLabel.h"
#include "platform/ui/TextLayout.h"
#include "platform/ui/TextMeasurement.h"

#include <glib.h>
#include <gtest/gtest.h>

#include <string>

namespace {

using test_support::repeated;

// A combining mark joins the cluster of the letter before it, so "a" followed by many accents is
// one cluster.
const std::string accent = "\u0300";

struct PrefixCase {
    const char* name;
    std::string text;
    std::string expected;
};

class LaidOutPrefix : public testing::TestWithParam<PrefixCase> { };

TEST_P(LaidOutPrefix, KeepsTheValidStartWithinBothBounds)
{
    const auto& text = GetParam().text;
    std::string_view prefix = ui::laidOutPrefix(text);
    // Comparing data pointers shows that the result views the input's bytes rather than a copy.
    EXPECT_EQ(prefix.data(), text.data()) << "the text's own start";
    EXPECT_EQ(prefix.size(), GetParam().expected.size());
    EXPECT_TRUE(prefix == GetParam().expected);
    EXPECT_TRUE(g_utf8_validate(prefix.data(), static_cast<gssize>(prefix.size()), nullptr));
    // The code-point bound is checked on every case, in addition to the expected text.
    EXPECT_LE(g_utf8_strlen(prefix.data(), static_cast<gssize>(prefix.size())), static_cast<glong>(ui::maxLaidOutCodePoints));
}

std::vector<PrefixCase> prefixCases()
{
    constexpr std::size_t clusters = ui::maxLaidOutClusters;
    constexpr std::size_t codePoints = ui::maxLaidOutCodePoints;
    // Three times the code-point bound is more than any case can keep, so every text built from
    // `many` repeats is cut.
    constexpr std::size_t many = 3 * codePoints;
    constexpr std::size_t longest = ui::maxLaidOutClusterCodePoints;
    std::string longestCluster = "a" + repeated(accent, longest - 1);
    std::string e = "e\u0301";
    std::string eTwice = "e\u0301\u0302";
    std::string flag = "\U0001F1E8\U0001F1F3";
    std::string emoji = "\U0001F600";
    std::string ordinary = test_support::megabyteOfOrdinaryText();
    std::string ordinaryStart = test_support::laidOutStart(ordinary, clusters);
    // laidOutStart appends the cut mark. Dropping the mark's bytes leaves only the prefix that
    // laidOutPrefix should return.
    ordinaryStart.resize(ordinaryStart.size() - ui::cutMark.size());
    // Clusters of k code points keep min(clusters, codePoints / k) whole clusters. A cluster that
    // would cross the code-point bound is dropped whole rather than split. Only a single cluster
    // longer than `longest`, with or without text before it, is cut, and it keeps its first
    // `longest` code points. An emoji is one code point, so the cluster bound alone limits it.
    return {
        { "Empty", "", "" },
        { "Short", "全局模式 53ms", "全局模式 53ms" },
        { "AsManyCharactersAsClustersAllowed", repeated("中", clusters), repeated("中", clusters) },
        { "OneCharacterMore", repeated("中", clusters + 1), repeated("中", clusters) },
        { "HundredThousandTabs", std::string(100000, '\t'), std::string(clusters, '\t') },
        { "MegabyteOfOrdinaryText", ordinary, ordinaryStart },
        { "LetterUnderAccentsIsCutInsideItsCluster", "a" + repeated(accent, 300000), "a" + repeated(accent, longest - 1) },
        { "LongClusterAfterAStartShowsItsOwnStart", "ID:a" + repeated(accent, 300000), "ID:a" + repeated(accent, longest - 1) },
        { "LongestComposedClustersStayWhole", repeated(longestCluster, many), repeated(longestCluster, codePoints / longest) },
        { "ShortTextIsWholeWhateverItsClusters", "a" + repeated(accent, clusters - 1), "a" + repeated(accent, clusters - 1) },
        { "TwoCodePointClustersStayWhole", repeated(e, many), repeated(e, std::min(clusters, codePoints / 2)) },
        { "ClusterAcrossTheCodePointBoundIsLeftOutWhole", repeated(eTwice, many), repeated(eTwice, std::min(clusters, codePoints / 3)) },
        { "FourByteCharactersStayWhole", repeated(emoji, many), repeated(emoji, clusters) },
        { "FlagsStayWhole", repeated(flag, many), repeated(flag, std::min(clusters, codePoints / 2)) },
    };
}

INSTANTIATE_TEST_SUITE_P(Text, LaidOutPrefix, testing::ValuesIn(prefixCases()),
    [](const auto& info) { return std::string(info.param.name); });

class HostileLayout : public testing::TestWithParam<test_support::HostileText> { };

TEST_P(HostileLayout, LaysOutTheBoundedStartAndMarksTheCut)
{
    const auto& hostile = GetParam();
    ui::Font font = ui::Font::systemFont(14);
    std::string start = test_support::laidOutStart(hostile);
    // The single-line and wrapped layouts both hold the same bounded start. Measuring the full
    // text gives the size of laying out that start alone.
    EXPECT_EQ(ui::TextLayout(hostile.text, font, ui::LineMode::SingleLine).text(), start);
    EXPECT_EQ(ui::TextLayout(hostile.text, font, ui::LineMode::Wrapped, 200).text(), start);
    EXPECT_EQ(ui::sizeWithAttributes(hostile.text, font), ui::TextLayout(start, font, ui::LineMode::SingleLine).size());
}

// A label draws what a label given only the laid-out start draws.
TEST_P(HostileLayout, ALabelShowsTheStart)
{
    const auto& hostile = GetParam();
    // One line, then 0, which the wrapped-label cases below use for no line limit.
    for (int lines : { 1, 0 }) {
        SCOPED_TRACE(lines);
        auto draw = [lines](const std::string& text) {
            auto label = std::make_shared<ui::Label>(ui::Rect { 0, 0, 200, 40 });
            label->setFont(ui::Font::systemFont(14));
            label->setNumberOfLines(lines);
            label->setText(text);
            return ui::Renderer(2).render(*label);
        };
        auto hostileSurface = draw(hostile.text);
        auto startSurface = draw(test_support::laidOutStart(hostile));
        // The start must draw some ink, or two blank surfaces would compare equal.
        ASSERT_TRUE(test::inkExtent(startSurface));
        bool same = true;
        // Both loops stop at the first pixel that differs.
        for (int y = 0; y < startSurface.height() && same; ++y) {
            for (int x = 0; x < startSurface.width() && same; ++x)
                same = hostileSurface.pixel(x, y) == startSurface.pixel(x, y);
        }
        EXPECT_TRUE(same);
    }
}

INSTANTIATE_TEST_SUITE_P(Text, HostileLayout, testing::ValuesIn(test_support::hostileTexts()),
    [](const auto& info) { return std::string(info.param.name); });

TEST(LaidOutText, ShortTextIsLaidOutUntouched)
{
    EXPECT_EQ(ui::TextLayout("流畅 53ms\t…", ui::Font::systemFont(14), ui::LineMode::SingleLine).text(), "流畅 53ms\t…");
}

// Half as many characters again as are laid out, each three bytes and one UTF-16 unit.
constexpr std::size_t laidOutCharacters = ui::maxLaidOutClusters;

class CutRichText : public testing::Test {
protected:
    CutRichText()
    {
        label->setFont(ui::Font::systemFont(10));
        // The text is 1.5 n characters long, so its last half n characters lie past the cut.
        label->setText(repeated("中", laidOutCharacters * 3 / 2), ui::Color::black());
    }

    int bluePixels()
    {
        auto surface = ui::Renderer(1).render(*label);
        int count = 0;
        for (int y = 0; y < surface.height(); ++y) {
            for (int x = 0; x < surface.width(); ++x) {
                auto pixel = surface.pixel(x, y);
                // Counts only strongly blue pixels, so black text and the transparent background
                // add nothing.
                count += pixel.alpha > 0.5 && pixel.blue > 0.8 && pixel.red < 0.5;
            }
        }
        return count;
    }

    // This is the width of the first n characters, the x where the cut mark begins.
    double markLeft() const { return ui::sizeWithAttributes(repeated("中", laidOutCharacters), label->font()).width; }

    std::shared_ptr<ui::RichTextLabel> label = std::make_shared<ui::RichTextLabel>(ui::Rect { 0, 0, laidOutCharacters * 10.0 + 100, 14 });
};

TEST_F(CutRichText, ARangePastTheCutColoursNothingAndOneAcrossItColoursTheMark)
{
    constexpr std::size_t n = laidOutCharacters;
    // The range n+10 to n+110 lies wholly in the cut part, so nothing drawn turns blue.
    label->setColor(ui::Color::hex("#0000FF"), n + 10, 100);
    EXPECT_EQ(bluePixels(), 0);
    // A range on the first cut character colours the mark that stands for it.
    label->setColor(ui::Color::hex("#0000FF"), n, 1);
    EXPECT_GT(bluePixels(), 0);
    // Setting the text again in black clears the earlier colours before the next count.
    label->setText(repeated("中", n * 3 / 2), ui::Color::black());
    label->setColor(ui::Color::hex("#0000FF"), n - 10, 5);
    int fiveCharacters = bluePixels();
    // Starting at n-5 and spanning n characters covers the last five laid-out characters plus the
    // mark. That must give more than twice the count for five characters alone.
    label->setColor(ui::Color::hex("#0000FF"), n - 5, n);
    EXPECT_GT(bluePixels(), fiveCharacters * 2) << "five more characters and the mark";
}

TEST_F(CutRichText, ATapOnTheMarkReportsTheFirstCharacterCut)
{
    // Two points right of the mark's start reports n, the first cut character. Five points left
    // falls on the last laid-out character, n-1.
    EXPECT_EQ(label->characterIndexAt({ markLeft() + 2, 7 }), laidOutCharacters);
    EXPECT_EQ(label->characterIndexAt({ markLeft() - 5, 7 }), laidOutCharacters - 1);
    EXPECT_EQ(label->characterIndexAt({ 5, 7 }), 0u);
}

}

namespace {

struct ShownLinesCase {
    const char* name;
    std::string text;
    int numberOfLines;
    double heightInLines; // 0: exactly the text's wrapped height
    std::string laidOut;
};

class WrappedLabelLines : public testing::TestWithParam<ShownLinesCase> { };

// A wrapped label shows the lines that fit its height and its number of lines, the last one
// ending in the mark when lines are left out.
TEST_P(WrappedLabelLines, ShowsOnlyTheLinesThatFit)
{
    const auto& row = GetParam();
    ui::Font font = ui::Font::systemFont(14);
    constexpr double width = 100;
    double line = ui::sizeWithAttributes("中", font).height;
    // Zero takes the text's full wrapped height at width 100. Otherwise the height is that many
    // lines of "中".
    double height = row.heightInLines > 0 ? row.heightInLines * line : ui::boundingHeight(row.text, font, width);
    ui::Label label({ 0, 0, width, height });
    label.setFont(font);
    label.setNumberOfLines(row.numberOfLines);
    label.setText(row.text);

    EXPECT_EQ(label.textLayout().text(), row.laidOut);
    // A label lower than one line still shows one line, so the bound is at least one line's
    // height.
    EXPECT_LE(label.textLayout().size().height, std::max(height, line));
}

// At 7 characters a line, two lines hold 14, and the mark takes the last one's place, giving 13
// characters plus the mark. A two-line limit beats a ten-line height. After "a" in a one-line
// label, the mark follows "a" itself rather than the empty paragraphs.
INSTANTIATE_TEST_SUITE_P(Text, WrappedLabelLines,
    testing::Values(ShownLinesCase { "AllFitAtTheirOwnHeight", repeated("中", 20) + "\n\n" + repeated("国", 20), 0, 0, repeated("中", 20) + "\n\n" + repeated("国", 20) },
        // 100 points hold seven characters of 14.
        ShownLinesCase { "TwoLinesTall", repeated("中", 20), 0, 2, repeated("中", 13) + "…" },
        ShownLinesCase { "LowerThanOneLineShowsOne", repeated("中", 20), 0, 0.5, repeated("中", 6) + "…" },
        ShownLinesCase { "ParagraphsCountAsLines", "a\nb\nc\nd", 2, 10, "a\nb…" },
        ShownLinesCase { "TheMarkFollowsTheLastLinesText", "a\n\n\nb", 0, 1, "a…" }),
    [](const auto& info) { return std::string(info.param.name); });

}
