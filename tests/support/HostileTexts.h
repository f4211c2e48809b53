#pragma once

#include "platform/ui/Label.h"
#include "platform/ui/LaidOutText.h"
#include "platform/ui/TextLayout.h"

#include <glib.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <string>
#include <string_view>
#include <vector>

namespace test_support {

// A text a hostile service may send, and how many of its code points a text layout takes:
// as many as its clusters allow when each code point is a cluster of its own, as many as a
// long cluster keeps when it is one letter under a run of accents.
struct HostileText {
    const char* name;
    std::string text;
    std::size_t laidOutCodePoints;
    bool oneLongCluster;

    // How many code points a layout takes of the text after a short start of ordinary clusters.
    std::size_t laidOutCodePointsAfter(std::string_view start) const
    {
        return oneLongCluster ? static_cast<std::size_t>(g_utf8_strlen(start.data(), static_cast<gssize>(start.size()))) + laidOutCodePoints
                              : laidOutCodePoints;
    }
};

inline std::string repeated(std::string_view unit, std::size_t times)
{
    std::string text;
    text.reserve(unit.size() * times);
    for (std::size_t i = 0; i < times; ++i)
        text += unit;
    return text;
}

// Ordinary text of a megabyte and more, every code point a cluster of its own.
inline std::string megabyteOfOrdinaryText()
{
    constexpr std::string_view unit = "扎沃加速器 Zavro line 0123, ";
    return repeated(unit, 1000000 / unit.size() + 1);
}

inline const std::vector<HostileText>& hostileTexts()
{
    static const std::vector<HostileText> texts {
        { "HundredThousandTabs", std::string(100000, '\t'), ui::maxLaidOutClusters, false },
        { "LetterUnderThreeHundredThousandAccents", "a" + repeated("\u0300", 300000), ui::maxLaidOutClusterCodePoints, true },
        { "MegabyteOfOrdinaryText", megabyteOfOrdinaryText(), ui::maxLaidOutClusters, false },
    };
    return texts;
}

// The first code points of a text, followed by the cut mark.
inline std::string laidOutStart(std::string_view text, std::size_t codePoints)
{
    std::size_t end = 0;
    for (std::size_t seen = 0; end < text.size(); ++end) {
        if ((static_cast<unsigned char>(text[end]) & 0xC0) != 0x80 && seen++ == codePoints)
            break;
    }
    return std::string(text.substr(0, end)) + std::string(ui::cutMark);
}

inline std::string laidOutStart(const HostileText& hostile)
{
    return laidOutStart(hostile.text, hostile.laidOutCodePoints);
}

// Whether a label holds the whole text and lays out only its start of `codePoints` and the
// cut mark. A failure names sizes and beginnings, never the megabyte itself.
inline testing::AssertionResult laysOutTheStartOf(const ui::Label& label, const std::string& text, std::size_t codePoints)
{
    auto describe = [](std::string_view shown) {
        return std::to_string(shown.size()) + " bytes beginning " + nlohmann::json(std::string(shown.substr(0, 24))).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    };
    if (label.text() != text)
        return testing::AssertionFailure() << "the label holds " << describe(label.text()) << " instead of " << describe(text);
    std::string start = laidOutStart(text, codePoints);
    std::string_view laidOut = label.textLayout().text();
    if (laidOut != start)
        return testing::AssertionFailure() << "laid out " << describe(laidOut) << " instead of " << describe(start);
    return testing::AssertionSuccess();
}

inline testing::AssertionResult laysOutTheStartOf(const ui::Label& label, const HostileText& hostile)
{
    return laysOutTheStartOf(label, hostile.text, hostile.laidOutCodePoints);
}

// Whether a label of wrapped lines holds the whole text and shows a start of it, at least one
// character and no longer than a layout takes, with the cut mark, in no more lines than its
// height holds (at least one).
inline testing::AssertionResult showsAStartOf(const ui::Label& label, const std::string& text, std::size_t codePoints)
{
    std::string longest = laidOutStart(text, codePoints);
    longest.resize(longest.size() - ui::cutMark.size());
    std::string_view laidOut = label.textLayout().text();
    if (label.text() != text)
        return testing::AssertionFailure() << "the label holds another text";
    if (!laidOut.ends_with(ui::cutMark) || !std::string_view(longest).starts_with(laidOut.substr(0, laidOut.size() - ui::cutMark.size())))
        return testing::AssertionFailure() << "laid out " << laidOut.size() << " bytes that are no start of the text and the mark";
    if (laidOut.size() == ui::cutMark.size())
        return testing::AssertionFailure() << "laid out the mark alone";
    double lineHeight = ui::TextLayout(laidOut, label.font(), ui::LineMode::SingleLine).size().height;
    if (label.textLayout().size().height > std::max(label.height(), lineHeight))
        return testing::AssertionFailure() << "laid out " << label.textLayout().size().height << " points of lines in " << label.height();
    return testing::AssertionSuccess();
}

// The one-line width of the start a layout takes of a text: what a label fitted to it measures.
inline double widthOfStart(const HostileText& hostile, const ui::Font& font)
{
    return ui::TextLayout(laidOutStart(hostile), font, ui::LineMode::SingleLine).size().width;
}

// A text as a JSON string, quoted and escaped.
inline std::string jsonString(const std::string& text)
{
    return nlohmann::json(text).dump();
}

}
