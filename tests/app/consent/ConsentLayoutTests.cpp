/*
 * Checks the consent card on three device profiles against sizes scaled from the 375 x 667 design,
 * then the order, texts, fonts and colours of its views, and that the screen hides the navigation
 * bar as the navigation controller's delegate. Geometry tests call the fixture's show first,
 * because it sets the device profile that Device::current and the scaling lambdas then read. Every
 * frame under the information text is offset by that text's measured height, so the card grows
 * with the text while staying centred.
 */
#include "ConsentScreenFixture.h"

#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/RichTextLabel.h"
#include "platform/ui/TextMeasurement.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace consent_test {
namespace {

// Scaled sizes come from divisions such as k / 667 * H, so exact equality could fail on rounding;
// frames are compared within this margin.
constexpr double kTolerance = 1e-9;

// Must equal the label's text character for character: ConsentLook compares it directly, and the
// layout test measures it to predict the card's height.
const std::string informationText =
    "-隐私优先:我们不会记录或存储任何用户的个人资料，包括姓名、联系信息、设备详情等。"
    "这意味着从您开始使用服务的那-刻起，您的隐私就得到了充分的保护。\n\n"
    "-隐形体验:您可以享受我们提供的所有功能和服务，而无需透露任何能够识别您身份的信息。"
    "我们的设计使得用户可以在完全不暴露个人信息的情况下使用平台。";

// Compares the four edges separately, with the view's name traced so a failure says which view is
// off.
void expectFrame(const ui::View& view, const ui::Rect& expected, const char* name)
{
    SCOPED_TRACE(name);
    EXPECT_NEAR(view.x(), expected.x(), kTolerance);
    EXPECT_NEAR(view.y(), expected.y(), kTolerance);
    EXPECT_NEAR(view.width(), expected.width(), kTolerance);
    EXPECT_NEAR(view.height(), expected.height(), kTolerance);
}

class ConsentLayout : public ConsentScreenFixture, public testing::WithParamInterface<std::string> { };

// Every size is worked out here from the 375 x 667 design, apart from the screen's code.
TEST_P(ConsentLayout, CardIsCentredAndItsHeightFollowsTheInformationText)
{
    show(GetParam());
    const auto& device = foundation::Device::current();
    const double W = device.screenWidth;
    const double H = device.screenHeight;
    const bool tablet = device.idiom == foundation::Idiom::Tablet;
    // Scales a vertical design size by screen height; for example, with H = 1334, v(20) = 20 / 667
    // * 1334 = 40.
    auto v = [H](double k) { return k / 667 * H; };
    // On phones, horizontal sizes scale by width (W = 375 gives across(300) = 300). On tablets
    // they scale by height, exactly as v does.
    auto across = [&](double k) { return tablet ? k / 667 * H : k / 375 * W; };
    const double cardWidth = across(300);
    // a is the inset of the heading and information text, and b is the inset of the two buttons,
    // both measured from the card's left edge.
    const double a = across(24);
    const double b = across(20);

    const auto& card = *screen->zavroWhiteView();
    // Wraps the text at the card width minus both insets, in a 13-point font scaled by v. Every
    // frame below the information label moves down by this height.
    const double textHeight = ui::boundingHeight(informationText, ui::Font::systemFont(v(13)), cardWidth - 2 * a);
    // Two paragraphs with a blank line between them wrap to at least five lines.
    EXPECT_GT(textHeight, 5 * v(13));

    expectFrame(*screen->zavroBgView(), { 0, 0, W, H }, "dimming layer");
    expectFrame(*screen->zavroTitleLabel(), { 0, v(20), cardWidth, v(29) }, "title");
    expectFrame(*screen->zavroYsXyLabel(), { 0, v(69), cardWidth, v(14) }, "link line");
    expectFrame(*screen->zavroInfoTitleLabel(), { a, v(107), cardWidth - a, v(16) }, "heading");
    expectFrame(*screen->zavroInfoLabel(), { a, v(149), cardWidth - 2 * a, textHeight }, "information text");
    // The agree button starts 27 design points below the text's top (149 + 27 = 176). The refuse
    // button starts right under the agree button's 44 points (176 + 44 = 220), and the card ends
    // 10 points after refuse's 37 (220 + 37 + 10 = 267).
    expectFrame(*screen->zavroAgreeButton(), { b, v(176) + textHeight, cardWidth - 2 * b, v(44) }, "agree");
    expectFrame(*screen->zavroNoButton(), { b, v(220) + textHeight, cardWidth - 2 * b, v(37) }, "refuse");
    EXPECT_NEAR(card.width(), cardWidth, kTolerance);
    EXPECT_NEAR(card.height(), v(267) + textHeight, kTolerance);
    EXPECT_NEAR(card.centerX(), W / 2, kTolerance);
    EXPECT_NEAR(card.centerY(), H / 2, kTolerance);
    // The whole card lies on the screen and the refuse button inside the card.
    EXPECT_GT(card.y(), 0);
    // The refuse button's bottom is in card coordinates, so staying below the card height means it
    // is not clipped by the card's masksToBounds.
    EXPECT_LT(screen->zavroNoButton()->bottom(), card.height());
}

// "phone-notch" holds a dash, which profileTestName strips to build a valid test name.
INSTANTIATE_TEST_SUITE_P(DeviceProfiles, ConsentLayout, testing::Values("phone", "phone-notch", "tablet"), profileTestName);

using ConsentLook = ConsentScreenFixture;

// Subview order is drawing order, so the dimming layer must come before the card, and the card's
// children must follow this sequence.
TEST_F(ConsentLook, ViewsSitInTheirOrderWithTheirTextsAndLooks)
{
    show("phone");
    const auto& card = screen->zavroWhiteView();
    EXPECT_EQ(screen->view()->subviews(), (std::vector<std::shared_ptr<ui::View>> { screen->zavroBgView(), card }));
    EXPECT_EQ(card->subviews(), (std::vector<std::shared_ptr<ui::View>> {
        screen->zavroTitleLabel(), screen->zavroYsXyLabel(), screen->zavroInfoTitleLabel(),
        screen->zavroInfoLabel(), screen->zavroAgreeButton(), screen->zavroNoButton() }));

    EXPECT_EQ(screen->zavroBgView()->backgroundColor(), ui::Color::rgba(0, 0, 0, 0.5));
    EXPECT_EQ(card->backgroundColor(), ui::Color::white());
    EXPECT_DOUBLE_EQ(card->layer().cornerRadius(), 10);
    EXPECT_TRUE(card->layer().masksToBounds());

    const auto& title = *screen->zavroTitleLabel();
    EXPECT_EQ(title.text(), "用户隐私政策");
    EXPECT_EQ(title.font(), ui::Font::boldSystemFont(18));
    EXPECT_EQ(title.textAlignment(), ui::TextAlignment::Center);

    const auto& link = *screen->zavroYsXyLabel();
    EXPECT_EQ(link.text(), "请充分阅读并理解《用户协议》和《隐私政策》");
    EXPECT_EQ(link.font(), ui::Font::systemFont(11));
    EXPECT_EQ(link.textAlignment(), ui::TextAlignment::Center);

    const auto& heading = *screen->zavroInfoTitleLabel();
    EXPECT_EQ(heading.text(), "信息获取与匿名访问");
    EXPECT_EQ(heading.font(), ui::Font::boldSystemFont(14));

    const auto& info = *screen->zavroInfoLabel();
    EXPECT_EQ(info.text(), informationText);
    EXPECT_EQ(info.font(), ui::Font::systemFont(13));
    // Zero means no line limit. The layout test depends on this, since it expects the label's
    // height to equal the full wrapped text height.
    EXPECT_EQ(info.numberOfLines(), 0);
    EXPECT_EQ(info.textAlignment(), ui::TextAlignment::Left);

    const auto& agree = *screen->zavroAgreeButton();
    EXPECT_EQ(agree.title(ui::ControlState::Normal), "同意并继续");
    EXPECT_EQ(agree.titleColor(ui::ControlState::Normal), ui::Color::white());
    EXPECT_EQ(agree.titleFont(), ui::Font::boldSystemFont(17));
    EXPECT_EQ(agree.backgroundColor(), ui::Color::hex("#5B94EF"));
    // The fixed radius of 22 is half the 44-point design height of the button, which rounds its
    // ends.
    EXPECT_DOUBLE_EQ(agree.layer().cornerRadius(), 22);
    EXPECT_TRUE(agree.layer().masksToBounds());

    const auto& refuse = *screen->zavroNoButton();
    EXPECT_EQ(refuse.title(ui::ControlState::Normal), "不同意");
    EXPECT_EQ(refuse.titleColor(ui::ControlState::Normal), ui::Color::hex("#999999"));
    EXPECT_EQ(refuse.titleFont(), ui::Font::systemFont(14));
    EXPECT_TRUE(refuse.backgroundColor().isClear());
}

TEST_F(ConsentLook, NavigationBarIsHiddenByTheScreenAsDelegate)
{
    show("phone");
    EXPECT_EQ(navigation->delegate(), screen);
    EXPECT_TRUE(navigation->isNavigationBarHidden());
}

}
}
