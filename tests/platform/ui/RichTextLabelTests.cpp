/*
 * Taps a centred label whose text has two blue ranges and checks which character index its tap
 * handler reports, then renders it to check that both colours are drawn. The fixture builds the
 * label and records every reported index in taps. middleOf measures the whole line, the prefix and
 * the character with the label's font, so the tap points follow whatever the measurement gives. A
 * tap that lands on no character reports RichTextLabel::noCharacter, and a touch lifted outside
 * the label reports nothing.
 */
#include "InkExtent.h"

#include "platform/ui/Renderer.h"
#include "platform/ui/RichTextLabel.h"
#include "platform/ui/TextMeasurement.h"
#include "platform/ui/Window.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

const std::string line = "请充分阅读并理解《用户协议》和《隐私政策》";
const ui::Font font = ui::Font::systemFont(11);
constexpr double labelWidth = 300;

// The window point over the middle of character i of the centred line (each is 3 UTF-8 bytes).
ui::Point middleOf(std::size_t i, double labelX, double labelY)
{
    // The label centres the line, so its first character starts (labelWidth - whole) / 2 past
    // labelX; if whole were 231, that would be 34.5 points in.
    double whole = ui::sizeWithAttributes(line, font).width;
    // Every character here lies in the basic plane, so character i is also UTF-16 index i and
    // starts at byte i * 3.
    double before = ui::sizeWithAttributes(line.substr(0, i * 3), font).width;
    double own = ui::sizeWithAttributes(line.substr(i * 3, 3), font).width;
    // Seven points down is the vertical middle of the 14-point-tall label.
    return { labelX + (labelWidth - whole) / 2 + before + own / 2, labelY + 7 };
}

struct RichTextFixture : testing::Test {
    std::shared_ptr<ui::Window> window = std::make_shared<ui::Window>(ui::Rect { 0, 0, 375, 667 });
    std::shared_ptr<ui::RichTextLabel> label = std::make_shared<ui::RichTextLabel>(ui::Rect { 30, 200, labelWidth, 14 });
    std::vector<std::size_t> taps;

    RichTextFixture()
    {
        window->addSubview(label);
        label->setText(line, ui::Color::hex("#000000"));
        // Both ranges are given as start and length, so characters 8 to 13 and 15 to 20 are blue.
        label->setColor(ui::Color::hex("#5B94EF"), 8, 6);
        label->setColor(ui::Color::hex("#5B94EF"), 15, 6);
        label->setFont(font);
        label->setTextAlignment(ui::TextAlignment::Center);
        label->setTapHandler([this](std::size_t index) { taps.push_back(index); });
    }
};

TEST_F(RichTextFixture, TapReportsTheUtf16IndexOfTheCharacterUnderIt)
{
    // The first and last characters, and the characters on each side of both range edges, where
    // the index must not shift between colour runs.
    const std::size_t indexes[] = { 0, 7, 8, 13, 14, 15, 20 };
    for (std::size_t index : indexes) {
        taps.clear();
        window->tap(middleOf(index, 30, 200));
        EXPECT_EQ(taps, (std::vector<std::size_t> { index }));
    }
}

TEST_F(RichTextFixture, TapOnNoCharacterReportsTheLargestIndex)
{
    // Two points in from each end of the label, in the blank margin that centring leaves around
    // the text.
    window->tap({ 32, 207 });
    window->tap({ 30 + labelWidth - 2, 207 });
    EXPECT_EQ(taps, (std::vector<std::size_t> { ui::RichTextLabel::noCharacter, ui::RichTextLabel::noCharacter }));
    // A touch released outside the label is no tap on it.
    window->touchDown(middleOf(3, 30, 200));
    // Lifted at y 400, well below the label's 200 to 214, so only the two taps above are recorded.
    window->touchUp({ 30, 400 });
    EXPECT_EQ(taps.size(), 2u);
}

TEST_F(RichTextFixture, CharactersBeyondTheBasicPlaneCountTwoUnits)
{
    // The middle character is a four-byte UTF-8 sequence outside the basic plane, so it takes
    // UTF-16 units 1 and 2, and the "b" after it is unit 3.
    label->setText("a\xF0\x9F\x98\x80" "b", ui::Color::black());
    label->setTextAlignment(ui::TextAlignment::Left);
    double before = ui::sizeWithAttributes("a\xF0\x9F\x98\x80", font).width;
    double own = ui::sizeWithAttributes("b", font).width;
    window->tap({ 30 + before + own / 2, 207 });
    EXPECT_EQ(taps, (std::vector<std::size_t> { 3 }));
}

TEST_F(RichTextFixture, RangesAreDrawnInTheirColours)
{
    // Renders the label alone at twice its point size.
    auto surface = ui::Renderer(2).render(*label);
    int blue = 0;
    int black = 0;
    for (int y = 0; y < surface.height(); ++y) {
        for (int x = 0; x < surface.width(); ++x) {
            ui::Color c = surface.pixel(x, y);
            // Anti-aliased edge pixels are partly transparent and have mixed colours, so only
            // nearly opaque pixels are counted.
            if (c.alpha < 0.9)
                continue;
            // The range colour has high blue and low red, which separates it from black text where
            // every channel is near zero.
            if (c.blue > 0.8 && c.red < 0.5)
                ++blue;
            else if (c.red < 0.1 && c.blue < 0.1)
                ++black;
        }
    }
    // More than 50 pixels of each colour shows that both colours took part in drawing, not just a
    // few stray edge pixels.
    EXPECT_GT(blue, 50);
    EXPECT_GT(black, 50);
}

}
