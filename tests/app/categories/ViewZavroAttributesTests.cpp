/*
 * Tests the four per-view attribute accessors. Each value reads its default until it is set, and
 * each view keeps its own values. A value reaches the view's layer only when awakeFromNib copies
 * it across.
 */
#include "app/categories/ViewZavroAttributes.h"
#include "platform/ui/View.h"

#include <gtest/gtest.h>

namespace {

TEST(ViewZavroAttributes, DefaultsUntilSetAndEachViewKeepsItsOwn)
{
    auto first = std::make_shared<ui::View>();
    auto second = std::make_shared<ui::View>();
    EXPECT_EQ(radius(first), 0);
    EXPECT_EQ(borderColor(first), std::nullopt);
    EXPECT_EQ(borderWidth(first), 0);
    EXPECT_FALSE(masksToBounds(first));

    setRadius(first, 22);
    setBorderColor(first, ui::Color::hex("#2A3B75"));
    setBorderWidth(first, 1);
    setMasksToBounds(first, true);
    EXPECT_EQ(radius(first), 22);
    EXPECT_EQ(borderColor(first), ui::Color::hex("#2A3B75"));
    EXPECT_EQ(borderWidth(first), 1);
    EXPECT_TRUE(masksToBounds(first));
    // Setting values on the first view leaves the second view at its defaults.
    EXPECT_EQ(radius(second), 0);
    // Setting the values leaves the layer alone until the view finishes loading.
    EXPECT_EQ(first->layer().cornerRadius(), 0);
}

TEST(ViewZavroAttributes, AwakeFromNibCopiesTheFourValuesToTheLayer)
{
    auto view = std::make_shared<ui::View>();
    view->layer().setBorderWidth(3);
    setRadius(view, 10);
    setMasksToBounds(view, true);
    // awakeFromNib copies all four stored values, the unset ones included. So the border width of
    // 3 set directly on the layer is overwritten with the stored 0. The border color becomes clear
    // because none was set.
    awakeFromNib(view);
    EXPECT_EQ(view->layer().cornerRadius(), 10);
    EXPECT_TRUE(view->layer().masksToBounds());
    EXPECT_EQ(view->layer().borderWidth(), 0);
    EXPECT_EQ(view->layer().borderColor(), ui::Color::clear());
}

}
