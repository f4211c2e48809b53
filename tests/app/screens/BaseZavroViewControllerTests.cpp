/*
 * Tests the base screen class: its white view, the tap recognizer it adds while the keyboard is
 * up, the side-back switch, pushes deferred to later queue turns, and the one-second message
 * overlay. The fixture puts an empty subclass at the root of a navigation controller in a key
 * window, and queued work runs only when the test drives ManualDispatch.
 */
#include "app/screens/BaseZavroViewController.h"
#include "app/views/ZavroProgressHUD.h"
#include "platform/dispatch/MainQueue.h"
#include "platform/ui/Application.h"
#include "platform/ui/GestureRecognizer.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Window.h"
#include "support/ManualDispatch.h"

#include <gtest/gtest.h>

#include <chrono>

namespace {

using namespace std::chrono_literals;

// An empty subclass, so the base behaviour is exercised unchanged.
struct Screen final : BaseZavroViewController { };

struct BaseFixture : testing::Test {
    test::ManualDispatch dispatch;
    std::shared_ptr<ui::Window> window = std::make_shared<ui::Window>(ui::Screen::main().bounds());
    std::shared_ptr<Screen> home = std::make_shared<Screen>();
    std::shared_ptr<ui::NavigationController> navigation = ui::NavigationController::create(home);

    BaseFixture()
    {
        window->setRootViewController(navigation);
        window->makeKeyAndVisible();
    }
    // Hides the keyboard so that one left up cannot carry over into the next test.
    ~BaseFixture() override { ui::Application::shared().hideKeyboard(); }

    // A touch that starts 5 points from the left edge and ends 200 points across, used to drive
    // the navigation's edge swipe.
    void swipeBack()
    {
        window->touchDown({ 5, 300 });
        window->touchUp({ 200, 300 });
    }
};

TEST_F(BaseFixture, ViewIsWhite)
{
    EXPECT_EQ(home->view()->backgroundColor(), ui::Color::white());
}

TEST_F(BaseFixture, TapAnywhereEndsEditingWhileAKeyboardIsUp)
{
    const auto& view = home->view();
    EXPECT_TRUE(view->gestureRecognizers().empty());
    ui::Application::shared().showKeyboard();
    // The keyboard callbacks come on the main queue.
    EXPECT_TRUE(view->gestureRecognizers().empty());
    dispatch.runUntilIdle();
    // Once the keyboard callback runs, the view holds one recognizer. The tap ends editing, and
    // the recognizer goes away when the hide callback runs.
    ASSERT_EQ(view->gestureRecognizers().size(), 1u);

    window->tap({ 100, 100 });
    EXPECT_FALSE(ui::Application::shared().isKeyboardVisible());
    dispatch.runUntilIdle();
    EXPECT_TRUE(view->gestureRecognizers().empty());
}

TEST_F(BaseFixture, KeyboardCallbacksOutliveTheScreen)
{
    // The screen loads its view and is destroyed before the keyboard shows, so both callbacks run
    // with no screen alive. The test only needs them to complete.
    std::weak_ptr<Screen> gone;
    {
        auto screen = std::make_shared<Screen>();
        screen->view();
        gone = screen;
    }
    EXPECT_TRUE(gone.expired());
    ui::Application::shared().showKeyboard();
    dispatch.runUntilIdle();
    ui::Application::shared().hideKeyboard();
    dispatch.runUntilIdle();
}

TEST_F(BaseFixture, SideBackSwitchWithoutANavigationControllerOnlySetsTheFlag)
{
    auto loose = std::make_shared<Screen>();
    loose->vcZavroOpenSideBack();
    EXPECT_TRUE(loose->isCanZavroUseSideBack());
    loose->vcZavroCancelSideBack();
    EXPECT_FALSE(loose->isCanZavroUseSideBack());
    // With no navigation controller, the switch only sets the flag, and the home navigation's
    // swipe delegate stays unset.
    EXPECT_EQ(navigation->interactivePopGestureRecognizer()->delegate(), nullptr);
}

TEST_F(BaseFixture, SideBackSwitchDecidesWhetherTheSwipePops)
{
    auto pushed = std::make_shared<Screen>();
    navigation->pushViewController(pushed, ui::Animated::Yes);
    const auto& swipe = navigation->interactivePopGestureRecognizer();

    // Turning side back off makes the pushed screen the swipe's delegate and has it refuse the
    // swipe. Turning it on clears the delegate, and the swipe pops.
    pushed->vcZavroCancelSideBack();
    EXPECT_EQ(swipe->delegate(), pushed);
    EXPECT_FALSE(pushed->gestureRecognizerShouldBegin(*swipe));
    swipeBack();
    EXPECT_EQ(navigation->topViewController(), pushed);

    pushed->vcZavroOpenSideBack();
    EXPECT_EQ(swipe->delegate(), nullptr);
    EXPECT_TRUE(pushed->gestureRecognizerShouldBegin(*swipe));
    swipeBack();
    EXPECT_EQ(navigation->topViewController(), home);
}

TEST_F(BaseFixture, PushesArriveInRequestOrderOnLaterTurns)
{
    auto first = std::make_shared<Screen>();
    auto second = std::make_shared<Screen>();
    ::dispatch::mainQueue().async([&] {
        home->pushNextZavroViewController(first, ui::Animated::Yes);
        home->pushNextZavroViewController(second, ui::Animated::No);
        // Not even a request made on the main queue pushes at once.
        EXPECT_EQ(navigation->viewControllers().size(), 1u);
    });
    dispatch.runUntilIdle();
    EXPECT_EQ(navigation->viewControllers(), (std::vector<std::shared_ptr<ui::ViewController>> { home, first, second }));
}

TEST_F(BaseFixture, MessageGoesOnTheKeyWindowForOneSecond)
{
    home->vcShowZavroMessage("请检查网络状态");
    auto message = std::dynamic_pointer_cast<ZavroProgressHUD>(ui::ProgressOverlay::overlayForView(*window));
    ASSERT_NE(message, nullptr);
    EXPECT_EQ(message->label()->text(), "请检查网络状态");
    // The overlay stays through 999 ms, is gone at one second, and is detached from the view once
    // queued work runs.
    dispatch.advance(999ms);
    EXPECT_NE(ui::ProgressOverlay::overlayForView(*window), nullptr);
    dispatch.advance(1ms);
    EXPECT_EQ(ui::ProgressOverlay::overlayForView(*window), nullptr);
    dispatch.runUntilIdle();
    EXPECT_EQ(message->superview(), nullptr);
}

}
