/*
 * Builds a `HomeZavroBottomView` from the fixture's `Design::panelFrame()` and checks the result
 * right after construction. It checks frames, the order of the view tree, the images and texts
 * present before any refresh, and sampled pixels of a render. The phone profile is 375 x 667 with
 * no inset, so expected frames there are written as literal numbers. The other profiles recompute
 * them with `Design::w`, `Design::h` and `B`, so a value scaled by the wrong screen dimension
 * fails.
 */
#include "HomeZavroBottomViewFixture.h"

#include "app/views/HomeZavroBottomView.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/Renderer.h"
#include "platform/ui/TextMeasurement.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace {

using test::Design;
using test::sameFrame;

TEST(HomeZavroBottomViewLayout, PhoneFramesAsTheDesignListsThem)
{
    // With the phone profile both fractions are 1, so the panel frame works out to y = 667 - 320 -
    // 0 = 347.
    test::DeviceProfileScope scope("phone");
    auto panel = HomeZavroBottomView::initWithFrame(Design::current().panelFrame());

    EXPECT_TRUE(sameFrame(panel->frame(), { 0, 347, 375, 320 }));
    EXPECT_TRUE(sameFrame(panel->zavroWhiteView()->frame(), { 0, 45, 375, 275 }));
    // The pill is centred: W/2 - h(85) = 187.5 - 85 = 102.5.
    EXPECT_TRUE(sameFrame(panel->zavroWhiteSmallView()->frame(), { 102.5, 0, 170, 90 }));
    // The card width is W - h(50) = 325, starting at w(25) = 25, so its margins are equal only on
    // this screen.
    EXPECT_TRUE(sameFrame(panel->zavroCountryBgView()->frame(), { 25, 125, 325, 50 }));
    EXPECT_TRUE(sameFrame(panel->zavroChooseBgView()->frame(), { 25, 193, 325, 50 }));

    // The pill's inner shapes and the views placed from other views' edges.
    EXPECT_TRUE(sameFrame(panel->zavroLineView()->frame(), { 10, 10, 150, 70 }));
    EXPECT_TRUE(sameFrame(panel->zavroLineBoldView()->frame(), { 5, 5, 140, 60 }));
    EXPECT_TRUE(sameFrame(panel->zavroStatusImgBgView()->frame(), { 13, 12, 36, 36 }));
    // The status label keeps a width of 10 until a status is set.
    EXPECT_TRUE(sameFrame(panel->zavroStatusLabel()->frame(), { 69, 0, 10, 60 }));
    EXPECT_TRUE(sameFrame(panel->zavroButton()->frame(), { 0, 0, 140, 60 }));
    // x = W - w(24) - h(35) = 375 - 24 - 35 = 316.
    EXPECT_TRUE(sameFrame(panel->zavroUpdateButton()->frame(), { 316, 65, 35, 35 }));
    // x = h(40) + w(4) = 44, just right of the flag slot.
    EXPECT_TRUE(sameFrame(panel->zavroCountryLabel()->frame(), { 44, 0, 10, 50 }));
    // Inside the line card, x = W - w(18) - h(65) = 292.
    EXPECT_TRUE(sameFrame(panel->zavroSignalImgView()->frame(), { 292, 18, 15, 15 }));
    // x = W - w(15) - h(75) = 285.
    EXPECT_TRUE(sameFrame(panel->zavroArrImgView()->frame(), { 285, 12.5, 25, 25 }));
    EXPECT_TRUE(sameFrame(panel->zavroChooseButton()->frame(), { 0, 0, 325, 50 }));
    // The caption row sits at h(91), below the figures at h(60) plus their height h(16).
    EXPECT_DOUBLE_EQ(panel->zavroYanChiLabel()->y(), 91);
}

// On the phone both design fractions are 1, so only other screens show a width taken from the
// wrong dimension or a forgotten inset.
TEST(HomeZavroBottomViewLayout, OtherScreensScaleWidthsByTheRightDimension)
{
    // A tablet screen changes both fractions, and a notched phone adds a bottom inset.
    for (const char* profile : { "tablet", "phone-notch" }) {
        SCOPED_TRACE(profile);
        test::DeviceProfileScope scope(profile);
        auto d = Design::current();
        auto panel = HomeZavroBottomView::initWithFrame(d.panelFrame());

        // The card's height adds `B`, so it reaches down through the inset.
        EXPECT_TRUE(sameFrame(panel->zavroWhiteView()->frame(), { 0, d.h(45), d.W, d.h(275) + d.B }));
        EXPECT_TRUE(sameFrame(panel->zavroWhiteSmallView()->frame(), { d.W / 2 - d.h(85), 0, d.h(170), d.h(90) }));
        EXPECT_TRUE(sameFrame(panel->zavroStatusLabel()->frame(), { d.h(69), 0, 10, d.h(60) }));
        // Before any model the figure label's width is measured from the sample `"000ms"` in bold
        // h(14), not from its empty text.
        EXPECT_TRUE(sameFrame(panel->zavroYanChiNumLabel()->frame(),
            { d.w(25), d.h(60), ui::sizeWithAttributes("000ms", ui::Font::boldSystemFont(d.h(14))).width, d.h(16) }));
        EXPECT_DOUBLE_EQ(panel->zavroDiuBaoNumLabel()->x(), d.w(136));
        EXPECT_DOUBLE_EQ(panel->zavroSpeedNumLabel()->x(), d.w(231));
        EXPECT_TRUE(sameFrame(panel->zavroUpdateButton()->frame(), { d.W - d.w(24) - d.h(35), d.h(65), d.h(35), d.h(35) }));
        EXPECT_TRUE(sameFrame(panel->zavroCountryBgView()->frame(), { d.w(25), d.h(125), d.W - d.h(50), d.h(50) }));
        EXPECT_TRUE(sameFrame(panel->zavroCountryLabel()->frame(), { d.h(40) + d.w(4), 0, 10, d.h(50) }));
        EXPECT_TRUE(sameFrame(panel->zavroSignalImgView()->frame(), { d.W - d.w(18) - d.h(65), d.h(18), d.h(15), d.h(15) }));
        EXPECT_TRUE(sameFrame(panel->zavroChooseBgView()->frame(), { d.w(25), d.h(193), d.W - d.h(50), d.h(50) }));
        EXPECT_TRUE(sameFrame(panel->zavroChooseTitleLabel()->frame(), { d.h(40) + d.w(4), 0, 10, d.h(50) }));
        EXPECT_TRUE(sameFrame(panel->zavroArrImgView()->frame(), { d.W - d.w(15) - d.h(75), d.h(12.5), d.h(25), d.h(25) }));
        EXPECT_NEAR(panel->zavroSpeedLabel()->y(), d.h(91), 1e-9);
        EXPECT_NEAR(panel->zavroSpeedLabel()->height(), d.h(14), 1e-9);
    }
}

// No profile is set here, so the checks hold under whichever profile is current. Each vector is
// compared element by element, so this checks both identity and sibling order.
TEST(HomeZavroBottomViewLayout, ViewTreeInItsOrder)
{
    auto panel = HomeZavroBottomView::initWithFrame(Design::current().panelFrame());
    using Views = std::vector<std::shared_ptr<ui::View>>;
    auto children = [](const std::shared_ptr<ui::View>& view) { return view->subviews(); };

    EXPECT_EQ(panel->subviews(), (Views { panel->zavroWhiteView(), panel->zavroWhiteSmallView() }));
    EXPECT_EQ(children(panel->zavroWhiteSmallView()), (Views { panel->zavroLineView() }));
    EXPECT_EQ(children(panel->zavroLineView()), (Views { panel->zavroLineBoldView() }));
    // The button comes last among the pill's children, above the icon and status text.
    EXPECT_EQ(children(panel->zavroLineBoldView()),
        (Views { panel->zavroStatusImgBgView(), panel->zavroStatusLabel(), panel->zavroButton() }));
    EXPECT_EQ(children(panel->zavroStatusImgBgView()), (Views { panel->zavroStatusImgView() }));
    EXPECT_EQ(children(panel->zavroWhiteView()),
        (Views { panel->zavroYanChiNumLabel(), panel->zavroDiuBaoNumLabel(), panel->zavroSpeedNumLabel(),
            panel->zavroYanChiLabel(), panel->zavroDiuBaoLabel(), panel->zavroSpeedLabel(), panel->zavroUpdateButton(),
            panel->zavroCountryBgView(), panel->zavroChooseBgView() }));
    // The signal icon lies over a line name too long for the card.
    EXPECT_EQ(children(panel->zavroCountryBgView()),
        (Views { panel->zavroNetImgView(), panel->zavroCountryLabel(), panel->zavroSignalImgView() }));
    EXPECT_EQ(children(panel->zavroChooseBgView()),
        (Views { panel->zavroNetWImgView(), panel->zavroChooseTitleLabel(), panel->zavroArrImgView(),
            panel->zavroChooseButton() }));
}

// Covers the state between construction and the first model or status update.
TEST(HomeZavroBottomViewLayout, PicturesBeforeTheFirstRefresh)
{
    auto panel = HomeZavroBottomView::initWithFrame(Design::current().panelFrame());
    // A missing image maps to "(none)", so a failure prints something readable instead of crashing
    // on a null pointer.
    auto name = [](const std::shared_ptr<ui::Image>& image) { return image ? image->name() : std::string("(none)"); };

    EXPECT_EQ(name(panel->zavroStatusImgView()->image()), "Zavro_Home_Image 11");
    EXPECT_EQ(name(panel->zavroSignalImgView()->image()), "Zavro_Home_Image 9");
    EXPECT_EQ(name(panel->zavroNetWImgView()->image()), "Zavro_Home_Image 7");
    EXPECT_EQ(name(panel->zavroArrImgView()->image()), "Zavro_Home_Image 10");
    EXPECT_EQ(name(panel->zavroUpdateButton()->backgroundImage(ui::ControlState::Normal)), "Zavro_Home_Image 6");
    // Both button states use the same image, so pressing shows no change of picture.
    EXPECT_EQ(name(panel->zavroUpdateButton()->backgroundImage(ui::ControlState::Highlighted)), "Zavro_Home_Image 6");
    // The flag has no image until a model names a known country.
    EXPECT_EQ(name(panel->zavroNetImgView()->image()), "(none)");
    for (const auto& label : { panel->zavroStatusLabel(), panel->zavroYanChiNumLabel(), panel->zavroCountryLabel(),
             panel->zavroChooseTitleLabel() })
        EXPECT_EQ(label->text(), "");
    // Unlike the figure labels, the three captions have fixed texts from construction on.
    EXPECT_EQ(panel->zavroYanChiLabel()->text(), "延迟");
    EXPECT_EQ(panel->zavroDiuBaoLabel()->text(), "丢包率");
    EXPECT_EQ(panel->zavroSpeedLabel()->text(), "流量速度");
}

// A few pixels of the drawn panel: the pill's nested shapes, the white card below its top band
// and the blue mode card.
TEST(HomeZavroBottomViewLayout, DrawsThePillAndTheCards)
{
    // Pixel coordinates below are in the panel's own points and rely on the phone layout traced
    // above.
    test::DeviceProfileScope scope("phone");
    auto panel = HomeZavroBottomView::initWithFrame(Design::current().panelFrame());
    // The pattern is set before rendering, so the mode card is drawn with a title in place.
    panel->setZavroPattern(1);
    // The points sampled below are used directly as pixel coordinates of this surface.
    auto surface = ui::Renderer(1).render(*panel);
    // Coordinates are truncated to whole pixels, so (176, 45) reads the pixel at column 176, row
    // 45.
    auto at = [&](double x, double y) { return surface.pixel(static_cast<int>(x), static_cast<int>(y)); };
    auto same = [](const ui::Color& a, const ui::Color& b) {
        // A tolerance of 2/255 per channel absorbs rounding in colour conversion and blending.
        constexpr double tolerance = 2.0 / 255;
        return std::abs(a.red - b.red) <= tolerance && std::abs(a.green - b.green) <= tolerance
            && std::abs(a.blue - b.blue) <= tolerance && std::abs(a.alpha - b.alpha) <= tolerance;
    };
    const ui::Color blue = ui::Color::hex("#5B94EF");
    const ui::Color navy = ui::Color::hex("#2A3B75");

    EXPECT_TRUE(at(20, 20).isClear()) << "above the white card, beside the pill";
    EXPECT_TRUE(same(at(20, 60), ui::Color::white())) << "the white card";
    // The inner pill spans x 102.5+10+5 = 117.5 to 257.5 and y 15 to 75.
    EXPECT_TRUE(same(at(176, 45), blue)) << "the pill's centre between icon and text";
    // x 119 lies 1.5 inside the inner pill's left edge, on its border.
    EXPECT_TRUE(same(at(119, 45), navy)) << "the pill's thick border";
    // x 114 falls between the outer shape's edge at 112.5 and the inner one at 117.5.
    EXPECT_TRUE(same(at(114, 45), ui::Color::white())) << "the white ring";
    // y 20 lies above the white card, which begins at 45.
    EXPECT_TRUE(same(at(187, 20), blue)) << "the pill's upper half above the card";
    // The mode card covers y 45+193 = 238 to 288.
    EXPECT_TRUE(same(at(200, 263), blue)) << "the mode card";
    // The line card covers y 45+125 = 170 to 220.
    EXPECT_TRUE(same(at(200, 195), ui::Color::white())) << "the line card";
}

}
