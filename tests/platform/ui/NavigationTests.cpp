/*
 * Tests a navigation controller's stack, replacing the window's root, the edge-swipe back gesture
 * and alert presentation. The fixture makes a key window whose root is a navigation controller on
 * a "home" Page, with a Watcher as its delegate. Pages and the Watcher append to one shared log,
 * so tests compare the exact order of load, appear, disappear and show calls. ManualDispatch holds
 * queued work until runUntilIdle, which the alert test calls before checking its completion.
 */
#include "platform/ui/AlertController.h"
#include "platform/ui/Application.h"
#include "platform/ui/Button.h"
#include "platform/ui/GestureRecognizer.h"
#include "platform/ui/GestureRecognizerDelegate.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/NavigationControllerDelegate.h"
#include "platform/ui/View.h"
#include "platform/ui/Window.h"
#include "support/FindButton.h"
#include "support/ManualDispatch.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Log = std::vector<std::string>;

// A screen that writes each lifecycle call it receives to the shared log, prefixed with its name.
struct Page final : ui::ViewController {
    Page(std::string name, Log& log)
        : name(std::move(name))
        , log(log)
    {
    }
    void viewDidLoad() override { log.push_back(name + " load"); }
    void viewWillAppear(ui::Animated) override { log.push_back(name + " appear"); }
    void viewWillDisappear(ui::Animated) override { log.push_back(name + " disappear"); }

    std::string name;
    Log& log;
};

struct Watcher final : ui::NavigationControllerDelegate {
    explicit Watcher(Log& log)
        : log(log)
    {
    }
    void willShowViewController(ui::NavigationController& navigation, ui::ViewController& shown, ui::Animated animated) override
    {
        // The cast relies on every controller shown in these tests being a Page.
        log.push_back("show " + static_cast<Page&>(shown).name + (animated == ui::Animated::Yes ? " animated" : ""));
        // The bar is hidden on every show with the same animation flag, which is why it is already
        // hidden right after setup.
        navigation.setNavigationBarHidden(true, animated);
    }
    Log& log;
};

struct NavigationFixture : testing::Test {
    test::ManualDispatch dispatch;
    Log log;
    std::shared_ptr<ui::Window> window = std::make_shared<ui::Window>(ui::Rect { 0, 0, 375, 667 });
    std::shared_ptr<Page> root = std::make_shared<Page>("home", log);
    std::shared_ptr<ui::NavigationController> navigation = ui::NavigationController::create(root);
    std::shared_ptr<Watcher> watcher = std::make_shared<Watcher>(log);

    NavigationFixture()
    {
        // The delegate is set before the controller joins the window, so the first "show home" is
        // already logged.
        navigation->setDelegate(watcher);
        window->setRootViewController(navigation);
        window->makeKeyAndVisible();
    }
};

TEST_F(NavigationFixture, PushAndPopTellScreensAndDelegateInOrder)
{
    EXPECT_EQ(log, (Log { "home load", "home appear", "show home" }));
    EXPECT_TRUE(navigation->isNavigationBarHidden());
    EXPECT_EQ(ui::Application::shared().keyWindow(), window);

    log.clear();
    auto lines = std::make_shared<Page>("lines", log);
    navigation->pushViewController(lines, ui::Animated::Yes);
    // The new page loads before the old one is told it disappears, and the delegate hears last.
    EXPECT_EQ(log, (Log { "lines load", "home disappear", "lines appear", "show lines animated" }));
    EXPECT_EQ(lines->navigationController(), navigation);
    EXPECT_EQ(navigation->topViewController(), lines);
    EXPECT_TRUE(lines->view()->isDescendantOf(*window));
    // Only the top page's view is in the window; the page below is taken out.
    EXPECT_FALSE(root->view()->isDescendantOf(*window));

    log.clear();
    // Pushing the page that is already on top logs nothing and changes nothing.
    navigation->pushViewController(lines, ui::Animated::Yes);
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(navigation->popViewController(ui::Animated::No), lines);
    EXPECT_EQ(log, (Log { "lines disappear", "home appear", "show home" }));
    EXPECT_EQ(lines->navigationController(), nullptr);
    // Popping the root returns nullptr and leaves the stack at one page.
    EXPECT_EQ(navigation->popViewController(ui::Animated::Yes), nullptr);
    EXPECT_EQ(navigation->viewControllers().size(), 1u);
}

TEST_F(NavigationFixture, ReplacingTheWindowRootSwapsScreensAtOnce)
{
    log.clear();
    auto consent = std::make_shared<Page>("consent", log);
    window->setRootViewController(ui::NavigationController::create(consent));
    // There is no "show" line because the new navigation controller has no delegate.
    EXPECT_EQ(log, (Log { "home disappear", "consent load", "consent appear" }));
    EXPECT_FALSE(root->view()->isDescendantOf(*window));
    EXPECT_TRUE(consent->view()->isDescendantOf(*window));
}

struct Gate final : ui::GestureRecognizerDelegate {
    bool allow { false };
    bool gestureRecognizerShouldBegin(ui::GestureRecognizer&) override { return allow; }
};

TEST_F(NavigationFixture, EdgeSwipePopsUnlessRefused)
{
    // The swipe starts 5 points from the left edge and ends 195 points to the right.
    auto swipe = [&] {
        window->touchDown({ 5, 300 });
        window->touchMove({ 150, 300 });
        window->touchUp({ 200, 300 });
    };
    swipe();
    // With only the root page, a swipe has nothing to pop.
    EXPECT_EQ(navigation->viewControllers().size(), 1u);

    navigation->pushViewController(std::make_shared<Page>("member", log), ui::Animated::Yes);
    auto gate = std::make_shared<Gate>();
    navigation->interactivePopGestureRecognizer()->setDelegate(gate);
    swipe();
    EXPECT_EQ(navigation->viewControllers().size(), 2u);
    // A swipe that starts away from the edge is no back gesture.
    gate->allow = true;
    // A swipe starting 100 points in pops nothing, even though the delegate now allows it.
    window->touchDown({ 100, 300 });
    window->touchUp({ 300, 300 });
    EXPECT_EQ(navigation->viewControllers().size(), 2u);
    swipe();
    EXPECT_EQ(navigation->viewControllers().size(), 1u);

    navigation->pushViewController(std::make_shared<Page>("member", log), ui::Animated::Yes);
    // Clearing the delegate leaves nobody to refuse, so the swipe pops.
    navigation->interactivePopGestureRecognizer()->setDelegate({});
    swipe();
    EXPECT_EQ(navigation->viewControllers().size(), 1u);
}

using test_support::findButton;

TEST_F(NavigationFixture, AlertActionDismissesTheAlertThenRunsItsHandler)
{
    auto alert = std::make_shared<ui::AlertController>("提示", "请检查网络是否正常");
    bool stillPresentedInHandler = true;
    int chosen = 0;
    alert->addAction({ "去设置", ui::AlertActionStyle::Default, [&](const ui::AlertAction& action) {
                          ++chosen;
                          EXPECT_EQ(action.title, "去设置");
                          // The handler records whether the alert is still presented at the moment
                          // it runs.
                          stillPresentedInHandler = navigation->presentedViewController() != nullptr;
                      } });
    bool presented = false;
    navigation->present(alert, ui::Animated::Yes, [&] { presented = true; });
    EXPECT_EQ(navigation->presentedViewController(), alert);
    EXPECT_EQ(alert->presentingViewController(), navigation);
    EXPECT_TRUE(alert->view()->isDescendantOf(*window));
    // The completion is checked only after the queued work has run.
    dispatch.runUntilIdle();
    EXPECT_TRUE(presented);

    // A second alert is refused while one is up.
    navigation->present(std::make_shared<ui::AlertController>("b", ""), ui::Animated::Yes);
    EXPECT_EQ(navigation->presentedViewController(), alert);

    auto button = findButton(*alert->view(), "去设置");
    ASSERT_NE(button, nullptr);
    // The button's centre is converted to window points, which is what the window's tap takes.
    window->tap(button->convertToWindow(button->bounds().center()));
    EXPECT_EQ(chosen, 1);
    // The alert was already dismissed when its handler ran.
    EXPECT_FALSE(stillPresentedInHandler);
    EXPECT_FALSE(alert->view()->isDescendantOf(*window));
    // Dismissing an alert that is gone changes nothing.
    alert->dismiss(ui::Animated::Yes);
    EXPECT_EQ(navigation->presentedViewController(), nullptr);
}

}
