/*
 * Checks rectangle edges, containment and intersection, the frame setters on View, and building
 * colours from hex text and white levels.
 */
#include "platform/ui/Color.h"
#include "platform/ui/Geometry.h"
#include "platform/ui/View.h"

#include <gtest/gtest.h>

namespace {

TEST(Geometry, RightAndBottomEdgesAreOriginPlusSizeAndLieOutside)
{
    ui::Rect rect { 10, 20, 30, 40 };
    // right is 10 + 30 and bottom is 20 + 40, so the center is (25, 40).
    EXPECT_EQ(rect.right(), 40);
    EXPECT_EQ(rect.bottom(), 60);
    EXPECT_EQ(rect.center(), (ui::Point { 25, 40 }));
    EXPECT_TRUE(rect.contains({ 10, 20 }));
    EXPECT_TRUE(rect.contains({ 39.9, 59.9 }));
    // Points on the right or bottom edge are outside, so both ranges are half-open.
    EXPECT_FALSE(rect.contains({ 40, 30 }));
    EXPECT_FALSE(rect.contains({ 20, 60 }));
}

TEST(Geometry, IntersectionIsTheCommonPartAndEmptyWithoutOne)
{
    ui::Rect rect { 10, 20, 30, 40 };
    // x overlaps over [10, 40) and y over [50, 60), giving origin (10, 50) and size 30 by 10.
    EXPECT_EQ(rect.intersection({ 0, 50, 100, 100 }), (ui::Rect { 10, 50, 30, 10 }));
    EXPECT_EQ(rect.intersection({ 15, 25, 5, 5 }), (ui::Rect { 15, 25, 5, 5 }));
    EXPECT_TRUE(rect.intersection({ 40, 20, 10, 10 }).isEmpty()) << "touching edges share nothing";
    EXPECT_TRUE(rect.intersection({ -50, -50, 10, 10 }).isEmpty());
    EXPECT_FALSE(rect.isEmpty());
}

TEST(Geometry, FrameSettersKeepWhatTheyPromise)
{
    ui::View view({ 10, 20, 30, 40 });
    view.setWidth(50);
    EXPECT_EQ(view.frame(), (ui::Rect { 10, 20, 50, 40 }));
    view.setCenterX(100);
    // Centring a frame 50 wide at 100 puts its left edge at 75, while y and the height stay the
    // same.
    EXPECT_EQ(view.frame(), (ui::Rect { 75, 20, 50, 40 }));
    EXPECT_EQ(view.centerY(), 40);
    view.setCenterY(0);
    // A frame 40 high centred at 0 starts at -20.
    EXPECT_EQ(view.frame(), (ui::Rect { 75, -20, 50, 40 }));
    EXPECT_EQ(view.right(), 125);
}

TEST(Color, HexTextAndWhiteLevel)
{
    constexpr ui::Color blue = ui::Color::hex("#5B94EF");
    // Each pair of hex digits is divided by 255, and alpha defaults to 1.
    EXPECT_DOUBLE_EQ(blue.red, 0x5B / 255.0);
    EXPECT_DOUBLE_EQ(blue.green, 0x94 / 255.0);
    EXPECT_DOUBLE_EQ(blue.blue, 0xEF / 255.0);
    EXPECT_EQ(blue.alpha, 1);
    // Hex digits are read without regard to case.
    EXPECT_EQ(ui::Color::hex("#2a3b75"), ui::Color::hex("#2A3B75"));
    // white(level, alpha) puts the same level in all three channels.
    EXPECT_EQ(ui::Color::white(0.1, 0.7), ui::Color::rgba(0.1, 0.1, 0.1, 0.7));
}

}
