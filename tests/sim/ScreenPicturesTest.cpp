#include "sim/ScreenPictures.h"

#include "TapScreen.h"

#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Screen.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/Window.h"
#include "support/ManualDispatch.h"

#include <gtest/gtest.h>

namespace {

std::shared_ptr<ui::ImageView> imageView(const std::string& name, const ui::Rect& frame)
{
    auto view = std::make_shared<ui::ImageView>(frame);
    view->setImage(test::namedPicture(name));
    return view;
}

std::shared_ptr<ui::Button> button(const std::string& name, const ui::Rect& frame)
{
    auto made = std::make_shared<ui::Button>(frame);
    made->setBackgroundImage(test::namedPicture(name), ui::ControlState::Normal);
    return made;
}

// Each kind of view that shows a picture, and each way a picture can be out of a tap's reach.
class ScreenPicturesTest : public testing::Test {
protected:
    void SetUp() override
    {
        const auto& root = m_controller->view();
        root->addSubview(imageView("图", { 10, 10, 40, 40 }));
        root->addSubview(button("钮", { 60, 10, 40, 40 }));
        // A picture on a button: the button takes the tap.
        auto holder = std::make_shared<ui::Button>(ui::Rect { 110, 10, 40, 40 });
        holder->addSubview(imageView("钮上图", { 5, 5, 30, 30 }));
        root->addSubview(holder);

        auto hidden = imageView("隐藏", { 10, 60, 40, 40 });
        hidden->setHidden(true);
        root->addSubview(hidden);
        auto clipping = std::make_shared<ui::View>(ui::Rect { 0, 110, 100, 50 });
        clipping->layer().setMasksToBounds(true);
        clipping->addSubview(imageView("裁掉", { 0, 60, 40, 40 }));
        root->addSubview(clipping);
        // A panel that takes touches over a button, as a side panel lies over a screen.
        root->addSubview(button("盖住", { 10, 200, 40, 40 }));
        root->addSubview(std::make_shared<ui::View>(ui::Rect { 0, 180, 200, 100 }));
        // A picture that takes no touches over a button leaves the tap to it.
        root->addSubview(button("透过", { 10, 300, 40, 40 }));
        root->addSubview(imageView("上层", { 0, 290, 100, 60 }));

        root->addSubview(imageView("两次", { 10, 400, 40, 40 }));
        root->addSubview(button("两次", { 60, 400, 40, 40 }));

        m_window->setRootViewController(m_controller);
        m_window->makeKeyAndVisible();
    }

    test::ManualDispatch m_dispatch;
    std::shared_ptr<ui::Window> m_window { std::make_shared<ui::Window>(ui::Screen::main().bounds()) };
    std::shared_ptr<ui::ViewController> m_controller { std::make_shared<ui::ViewController>() };
};

TEST_F(ScreenPicturesTest, FindsThePicturesATapAtTheirCentreReaches)
{
    struct Case {
        const char* name;
        std::vector<ui::Rect> frames;
    };
    const Case cases[] = {
        { "图", { { 10, 10, 40, 40 } } },
        { "钮", { { 60, 10, 40, 40 } } },
        { "钮上图", { { 115, 15, 30, 30 } } },
        { "隐藏", {} },
        { "裁掉", {} },
        { "盖住", {} },
        { "透过", { { 10, 300, 40, 40 } } },
        { "两次", { { 10, 400, 40, 40 }, { 60, 400, 40, 40 } } },
        { "没有", {} },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<ui::Rect> frames;
        for (const auto& found : sim::ScreenPictures::find(*m_window, c.name))
            frames.push_back(found.frame);
        EXPECT_EQ(frames, c.frames);
    }
}

// A button shows the picture of its present state: a selected one its selected picture.
TEST_F(ScreenPicturesTest, AButtonShowsThePictureOfItsState)
{
    auto toggle = button("未选", { 200, 10, 40, 40 });
    toggle->setBackgroundImage(test::namedPicture("已选"), ui::ControlState::Selected);
    m_controller->view()->addSubview(toggle);
    EXPECT_EQ(sim::ScreenPictures::find(*m_window, "未选").size(), 1u);
    EXPECT_TRUE(sim::ScreenPictures::find(*m_window, "已选").empty());

    toggle->setSelected(true);
    EXPECT_TRUE(sim::ScreenPictures::find(*m_window, "未选").empty());
    EXPECT_EQ(sim::ScreenPictures::find(*m_window, "已选").size(), 1u);
}

}
