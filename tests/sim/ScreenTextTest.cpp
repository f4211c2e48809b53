/*
 * Checks sim::ScreenText::find against a window that SetUp fills with one view for each way text
 * can be shown or kept out of sight. Find returns an optional match whose frame is in window
 * coordinates and whose view is the view showing the text. The cases also fix which match wins
 * among several and that a presented alert's texts count as on screen.
 */
#include "sim/ScreenText.h"

#include "platform/ui/AlertController.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/RichTextLabel.h"
#include "platform/ui/Screen.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/Window.h"
#include "support/ManualDispatch.h"

#include <gtest/gtest.h>

namespace {

std::shared_ptr<ui::Label> label(const std::string& text, const ui::Rect& frame)
{
    auto made = std::make_shared<ui::Label>(frame);
    made->setText(text);
    return made;
}

// One view of each kind that shows text, and each way a text can be out of sight.
class ScreenTextTest : public testing::Test {
protected:
    void SetUp() override
    {
        const auto& root = m_controller->view();
        root->addSubview(label("可见", { 10, 10, 100, 20 }));

        auto hidden = label("隐藏", { 10, 40, 100, 20 });
        hidden->setHidden(true);
        root->addSubview(hidden);
        auto transparent = label("透明", { 10, 70, 100, 20 });
        transparent->setAlpha(0);
        root->addSubview(transparent);
        auto hiddenParent = std::make_shared<ui::View>(ui::Rect { 0, 100, 200, 50 });
        hiddenParent->setHidden(true);
        hiddenParent->addSubview(label("父隐藏", { 0, 0, 100, 20 }));
        root->addSubview(hiddenParent);

        // The parent clips to its 50-point height. A label at y 60 lies wholly outside it, and one
        // at y 40 keeps 10 points inside. The nested view's label at x 150 starts past the
        // parent's 100-point width.
        auto clipping = std::make_shared<ui::View>(ui::Rect { 0, 200, 100, 50 });
        clipping->layer().setMasksToBounds(true);
        clipping->addSubview(label("裁掉", { 0, 60, 100, 20 }));
        clipping->addSubview(label("露一半", { 0, 40, 100, 20 }));
        auto nested = std::make_shared<ui::View>(ui::Rect { 0, 0, 300, 300 });
        nested->addSubview(label("深处裁掉", { 150, 0, 100, 20 }));
        clipping->addSubview(nested);
        root->addSubview(clipping);
        // This parent does not clip, so its label stays visible far outside its 10×10 frame.
        auto spilling = std::make_shared<ui::View>(ui::Rect { 0, 300, 10, 10 });
        spilling->addSubview(label("溢出", { 100, 20, 100, 20 }));
        root->addSubview(spilling);
        root->addSubview(label("窗外", { 400, 10, 100, 20 }));
        // A zero-width label is expected to count as unseen.
        root->addSubview(label("空", { 10, 400, 0, 20 }));

        auto button = std::make_shared<ui::Button>(ui::Rect { 10, 450, 100, 40 });
        button->setTitle("按钮", ui::ControlState::Normal);
        root->addSubview(button);
        auto richText = std::make_shared<ui::RichTextLabel>(ui::Rect { 10, 500, 300, 20 });
        // The case looks for only part of this text, so find matches on a substring of a view's
        // text.
        richText->setText("阅读并同意《用户协议》", ui::Color::black());
        root->addSubview(richText);

        m_window->setRootViewController(m_controller);
        m_window->makeKeyAndVisible();
    }

    test::ManualDispatch m_dispatch;
    std::shared_ptr<ui::Window> m_window { std::make_shared<ui::Window>(ui::Screen::main().bounds()) };
    std::shared_ptr<ui::ViewController> m_controller { std::make_shared<ui::ViewController>() };
};

TEST_F(ScreenTextTest, FindsOnlyTextsAPersonCouldSee)
{
    struct Case {
        const char* text;
        bool visible;
    };
    const Case cases[] = {
        { "可见", true }, { "隐藏", false }, { "透明", false }, { "父隐藏", false },
        { "裁掉", false }, { "露一半", true }, { "深处裁掉", false }, { "溢出", true },
        { "窗外", false }, { "空", false }, { "按钮", true }, { "用户协议", true },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(sim::ScreenText::find(*m_window, c.text).has_value(), c.visible);
    }
}

// The second label also contains "连接". The lookup for "连接" must still pick the label whose text is
// equal, and the later "可见" at 200,10 must win over the one SetUp added, since it lies on top.
TEST_F(ScreenTextTest, GivesWindowFramesForTappingAndPrefersEqualThenTopmost)
{
    const auto& root = m_controller->view();
    root->addSubview(label("连接", { 10, 600, 100, 20 }));
    root->addSubview(label("连接成功", { 10, 630, 100, 20 }));
    root->addSubview(label("可见", { 200, 10, 100, 20 }));

    EXPECT_EQ(sim::ScreenText::find(*m_window, "连接")->frame, ui::Rect(10, 600, 100, 20));
    EXPECT_EQ(sim::ScreenText::find(*m_window, "成功")->frame, ui::Rect(10, 630, 100, 20));
    EXPECT_EQ(sim::ScreenText::find(*m_window, "可见")->frame, ui::Rect(200, 10, 100, 20));
    // Nested views report where they are in the window, not in their parent.
    EXPECT_EQ(sim::ScreenText::find(*m_window, "溢出")->frame, ui::Rect(100, 320, 100, 20));
}

TEST_F(ScreenTextTest, PresentedAlertTextsAreOnScreenAndTopmost)
{
    auto alert = std::make_shared<ui::AlertController>("提示", "可见");
    alert->addAction({ "确定", ui::AlertActionStyle::Default, {} });
    m_controller->present(alert, ui::Animated::No);

    for (const char* text : { "提示", "确定" })
        EXPECT_TRUE(sim::ScreenText::find(*m_window, text)) << text;
    auto found = sim::ScreenText::find(*m_window, "可见");
    ASSERT_TRUE(found);
    // The alert's message repeats a label's text in the root view, and the match must be inside
    // the alert, which lies above it.
    EXPECT_TRUE(found->view->isDescendantOf(*alert->view()));
}

}
