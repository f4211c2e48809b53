/*
 * Tests the ZavroProgressHUD class methods that put busy or text overlays on a view and take them
 * off again. HudFixture places a full-screen view in a key window and owns a ManualDispatch, so
 * the one-second message hides run only when a test advances that clock by hand. Its helpers list
 * the overlays still showing, count every overlay subview including those on their way out, and
 * fetch the topmost through ui::ProgressOverlay::overlayForView. The tests cover which overlay a
 * timer or a dismiss takes, where overlays sit on each device profile, the message style and touch
 * blocking.
 */
#include "app/categories/ZavroLayout.h"
#include "app/views/ZavroProgressHUD.h"
#include "platform/foundation/Device.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TextMeasurement.h"
#include "platform/ui/Window.h"
#include "support/ManualDispatch.h"

#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <string>
#include <vector>

namespace {

using namespace std::chrono_literals;

struct HudFixture : testing::Test {
    test::ManualDispatch dispatch;
    std::shared_ptr<ui::Window> window = std::make_shared<ui::Window>(ui::Screen::main().bounds());
    // A screen's full-size root view.
    std::shared_ptr<ui::View> screenView = std::make_shared<ui::View>(ui::Screen::main().bounds());

    HudFixture()
    {
        window->addSubview(screenView);
        window->makeKeyAndVisible();
    }

    // The texts of the overlays on a view that are not hiding, bottom first; "busy" for a
    // busy overlay.
    static std::vector<std::string> shown(const ui::View& view)
    {
        std::vector<std::string> texts;
        for (const auto& child : view.subviews()) {
            // Subviews that are not overlays are skipped. An overlay that is hiding but still
            // attached is left out here, yet overlayCount still counts it.
            auto overlay = std::dynamic_pointer_cast<ZavroProgressHUD>(child);
            if (overlay && !overlay->isHiding())
                texts.push_back(overlay->mode() == ui::ProgressOverlayMode::Busy ? "busy" : overlay->label()->text());
        }
        return texts;
    }
    static std::size_t overlayCount(const ui::View& view)
    {
        std::size_t count = 0;
        for (const auto& child : view.subviews())
            count += std::dynamic_pointer_cast<ZavroProgressHUD>(child) != nullptr;
        return count;
    }
    static std::shared_ptr<ZavroProgressHUD> topmost(const ui::View& view)
    {
        return std::dynamic_pointer_cast<ZavroProgressHUD>(ui::ProgressOverlay::overlayForView(view));
    }
};

TEST_F(HudFixture, TwoMessagesWithinOneSecondEachHideTheTopmostAtTheirTime)
{
    ZavroProgressHUD::showZavroProgressTo(window, "连接成功");
    // The second message arrives 400 ms after the first.
    dispatch.advance(400ms);
    ZavroProgressHUD::showZavroProgressTo(window, "连接失败");
    EXPECT_EQ(shown(*window), (std::vector<std::string> { "连接成功", "连接失败" }));

    // One second after the first message the topmost, the later one, goes.
    dispatch.advance(600ms);
    EXPECT_EQ(shown(*window), (std::vector<std::string> { "连接成功" }));
    // The hidden message has also left the window, so only one overlay is attached.
    EXPECT_EQ(overlayCount(*window), 1u);
    // At 1399 ms nothing changes. At 1400 ms the second message's own timer, started at 400 ms,
    // takes what is now the topmost, the first message.
    dispatch.advance(399ms);
    EXPECT_EQ(shown(*window), (std::vector<std::string> { "连接成功" }));
    dispatch.advance(1ms);
    EXPECT_TRUE(shown(*window).empty());
    EXPECT_EQ(overlayCount(*window), 0u);
}

TEST_F(HudFixture, DismissHidesWhicheverOverlayWasAddedLast)
{
    ZavroProgressHUD::showZavroProgressTo(screenView);
    ZavroProgressHUD::showZavroProgressTo(screenView, "暂无线路数据");
    // The dismiss takes the message because it was added last, which leaves the busy indicator
    // showing.
    ZavroProgressHUD::dismissZavroProgressTo(screenView);
    EXPECT_EQ(shown(*screenView), (std::vector<std::string> { "busy" }));
    // The message's own hide then takes the busy indicator.
    dispatch.advance(1s);
    EXPECT_TRUE(shown(*screenView).empty());

    ZavroProgressHUD::showZavroProgressTo(screenView, "连接成功");
    // This is the reverse order, with the busy indicator on top of the message.
    ZavroProgressHUD::showZavroProgressTo(screenView);
    ZavroProgressHUD::dismissZavroProgressTo(screenView);
    EXPECT_EQ(shown(*screenView), (std::vector<std::string> { "连接成功" }));
    // The first of these dismisses takes the message. The second finds nothing showing and leaves
    // the view as it is.
    ZavroProgressHUD::dismissZavroProgressTo(screenView);
    ZavroProgressHUD::dismissZavroProgressTo(screenView);
    EXPECT_TRUE(shown(*screenView).empty());
    // The message's pending timer then finds nothing to hide, and every hidden overlay has been
    // removed.
    dispatch.advance(1s);
    EXPECT_EQ(overlayCount(*screenView), 0u);
}

TEST_F(HudFixture, BusyIndicatorSitsHalfABottomBarAboveTheCentreOfAScreenView)
{
    struct Case {
        const char* profile;
        double centreY;
    };
    // centreY is half the screen height less half of 49, and the notch profile also takes off half
    // of 34. For example, 667 / 2 − 24.5 = 309 on the phone, and 406 − 41.5 = 364.5 on the notch
    // phone.
    const Case cases[] = {
        { "phone", 667.0 / 2 - 49.0 / 2 },
        { "phone-notch", 812.0 / 2 - (49.0 + 34) / 2 },
        { "tablet", 1024.0 / 2 - 49.0 / 2 },
    };
    for (const auto& c : cases) {
        // The profile is set before the window and view are built, so they take that profile's
        // screen bounds.
        foundation::Device::setCurrent(*foundation::Device::profileNamed(c.profile));
        auto keyWindow = std::make_shared<ui::Window>(ui::Screen::main().bounds());
        auto view = std::make_shared<ui::View>(ui::Screen::main().bounds());
        keyWindow->addSubview(view);
        keyWindow->makeKeyAndVisible();
        ZavroProgressHUD::showZavroProgressTo(view);
        auto busy = topmost(*view);
        ASSERT_NE(busy, nullptr) << c.profile;
        EXPECT_DOUBLE_EQ(busy->centerY(), c.centreY) << c.profile;
        EXPECT_EQ(busy->centerX(), view->centerX()) << c.profile;
        // The busy overlay keeps the full size of the view and is only shifted up.
        EXPECT_EQ(busy->frame().size, view->frame().size) << c.profile;
    }
    // The device is reset so that the tests that follow use the default profile.
    foundation::Device::setCurrent(std::nullopt);
}

TEST_F(HudFixture, MessagesSitOnTheCentreLineAndNothingMovesOnTheKeyWindow)
{
    // This view is 400 tall at y = 100, so its centre in parent coordinates is 100 + 400 / 2 =
    // 300.
    auto offset = std::make_shared<ui::View>(ui::Rect { 0, 100, 225, 400 });
    window->addSubview(offset);
    ZavroProgressHUD::showZavroProgressTo(offset, "暂无联系方式");
    // The view's centre as its parent sees it.
    EXPECT_EQ(topmost(*offset)->centerY(), 300);

    ZavroProgressHUD::showZavroProgressTo(window);
    // On the key window neither a busy overlay nor a message is shifted: each fills the window's
    // bounds.
    EXPECT_EQ(topmost(*window)->frame(), window->bounds());
    ZavroProgressHUD::showZavroProgressTo(window, "连接成功");
    EXPECT_EQ(topmost(*window)->frame(), window->bounds());
}

TEST_F(HudFixture, MessageLook)
{
    ZavroProgressHUD::showZavroProgressTo(window, "连接成功");
    auto message = topmost(*window);
    ASSERT_NE(message, nullptr);
    EXPECT_EQ(message->mode(), ui::ProgressOverlayMode::Text);
    EXPECT_EQ(message->label()->textColor(), ui::Color::white());
    // Messages use a white bold 16-point font on one centred line.
    EXPECT_EQ(message->label()->font(), ui::Font::boldSystemFont(16));
    EXPECT_EQ(message->label()->numberOfLines(), 1);
    EXPECT_EQ(message->label()->textAlignment(), ui::TextAlignment::Center);
    EXPECT_EQ(message->backgroundColor(), ui::Color::white(0.1, 0.1));
    EXPECT_EQ(message->boxColor(), ui::Color::white(0.1, 0.7));
    EXPECT_EQ(message->cornerRadius(), 5);
    EXPECT_EQ(message->margin(), 20);
    // A short message's label is exactly as wide as its measured text.
    EXPECT_DOUBLE_EQ(message->label()->width(), ui::sizeWithAttributes("连接成功", ui::Font::boldSystemFont(16)).width);
}

TEST_F(HudFixture, LongMessageStaysOnOneLineInsideTheBox)
{
    // Sixty characters are wider than the message box can hold.
    std::string text(60, 'x');
    ZavroProgressHUD::showZavroProgressTo(window, text);
    auto message = topmost(*window);
    ui::Size measured = ui::sizeWithAttributes(text, ui::Font::boldSystemFont(16));
    // The label is narrower than the text but keeps its height, line count and font size, so the
    // text is cut rather than shrunk or wrapped. Its right end still lies within the window.
    EXPECT_LT(message->label()->width(), measured.width);
    EXPECT_EQ(message->label()->height(), measured.height);
    EXPECT_EQ(message->label()->numberOfLines(), 1);
    EXPECT_EQ(message->label()->font().size(), 16);
    EXPECT_LE(message->label()->convertToWindow({ message->label()->width(), 0 }).x, window->width());
}

TEST_F(HudFixture, OverlayTakesEveryTouchOnItsView)
{
    auto button = std::make_shared<ui::Button>(ui::Rect { 10, 600, 100, 40 });
    int presses = 0;
    button->addTouchUpInsideAction([&] { ++presses; });
    screenView->addSubview(button);
    ZavroProgressHUD::showZavroProgressTo(screenView);
    // The tap point lies inside the button, but the busy overlay takes it.
    window->tap({ 50, 620 });
    EXPECT_EQ(presses, 0);
    ZavroProgressHUD::dismissZavroProgressTo(screenView);
    // runUntilIdle lets the hide finish and remove the overlay, so the next tap reaches the
    // button.
    dispatch.runUntilIdle();
    window->tap({ 50, 620 });
    EXPECT_EQ(presses, 1);
}

}
