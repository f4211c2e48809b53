/*
 * Checks button touch handling and per-state values inside a window. Touch-up-inside fires only
 * for a touch that is both pressed and released inside, the highlight follows the touch, and
 * states without their own title or colour fall back to the Normal ones.
 */
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/Window.h"

#include <gtest/gtest.h>

namespace {

struct ButtonFixture : testing::Test {
    std::shared_ptr<ui::Window> window = std::make_shared<ui::Window>(ui::Rect { 0, 0, 375, 667 });
    // Covers x from 100 up to 200 and y from 100 up to 150; the right and bottom edges lie
    // outside.
    std::shared_ptr<ui::Button> button = std::make_shared<ui::Button>(ui::Rect { 100, 100, 100, 50 });
    int presses { 0 };

    ButtonFixture()
    {
        window->addSubview(button);
        // This counter is the first action added, so it runs before any action a test adds later.
        button->addTouchUpInsideAction([this] { ++presses; });
    }
};

TEST_F(ButtonFixture, TouchUpInsideOnlyWhenReleasedInside)
{
    struct Case {
        const char* name;
        ui::Point down;
        ui::Point up;
        int presses;
    };
    // x = 200 is the right edge, which lies outside, so the "just outside" release does not press
    // the button.
    const Case cases[] = {
        { "released where pressed", { 150, 125 }, { 150, 125 }, 1 },
        { "released elsewhere inside", { 105, 105 }, { 195, 145 }, 1 },
        { "released just outside", { 150, 125 }, { 200, 125 }, 0 },
        { "released far away", { 150, 125 }, { 10, 600 }, 0 },
        { "pressed outside, released inside", { 50, 50 }, { 150, 125 }, 0 },
    };
    for (const auto& c : cases) {
        presses = 0;
        window->touchDown(c.down);
        window->touchUp(c.up);
        EXPECT_EQ(presses, c.presses) << c.name;
        // The highlight must be cleared after every release, whether inside or outside.
        EXPECT_FALSE(button->isHighlighted()) << c.name;
    }
}

TEST_F(ButtonFixture, HighlightedWhileTheTouchIsInside)
{
    button->setTitle("开始", ui::ControlState::Normal);
    button->setTitle("按下", ui::ControlState::Highlighted);
    window->touchDown({ 150, 125 });
    EXPECT_TRUE(button->isHighlighted());
    EXPECT_EQ(button->titleLabel()->text(), "按下");
    // Moving outside drops the highlight, and the title returns to the Normal one.
    window->touchMove({ 300, 125 });
    EXPECT_FALSE(button->isHighlighted());
    EXPECT_EQ(button->titleLabel()->text(), "开始");
    window->touchMove({ 150, 125 });
    EXPECT_TRUE(button->isHighlighted());
    window->touchUp({ 150, 125 });
    EXPECT_FALSE(button->isHighlighted());
    EXPECT_EQ(presses, 1);
}

TEST_F(ButtonFixture, StatesWithoutTheirOwnValuesUseTheNormalOnes)
{
    button->setTitle("全局模式", ui::ControlState::Normal);
    button->setTitleColor(ui::Color::hex("#000000"), ui::ControlState::Normal);
    EXPECT_EQ(button->title(ui::ControlState::Selected), "全局模式");
    EXPECT_EQ(button->titleColor(ui::ControlState::Highlighted), ui::Color::hex("#000000"));
    button->setTitleColor(ui::Color::white(), ui::ControlState::Selected);
    button->setSelected(true);
    // The label follows the state: once selected, it takes the Selected colour.
    EXPECT_EQ(button->titleLabel()->textColor(), ui::Color::white());
}

TEST_F(ButtonFixture, ActionMayRemoveTheButton)
{
    // This second action removes the button and drops the fixture's reference while the tap is
    // still being delivered to it.
    button->addTouchUpInsideAction([this] { button->removeFromSuperview(); button.reset(); });
    window->tap({ 150, 125 });
    // presses is 1, so the first action ran before the removal.
    EXPECT_EQ(presses, 1);
    EXPECT_TRUE(window->subviews().empty());
}

}
