/*
 * Keeps a stack of view controllers and shows the top one's view under a navigation bar in one
 * container view. create() sets up the pop gesture and the root. Push and pop change the stack
 * and, once the view is loaded, call transition(), which sends the lifecycle calls, tells the
 * delegate and swaps the views. Each screen on the stack points back to this controller until it
 * is popped.
 */
#include "platform/ui/NavigationController.h"

#include "platform/ui/EdgeSwipeGestureRecognizer.h"
#include "platform/ui/NavigationControllerDelegate.h"
#include "platform/ui/Screen.h"
#include "platform/ui/View.h"

#include <algorithm>

namespace ui {

namespace {

constexpr double navigationBarHeight = 44;

}

std::shared_ptr<NavigationController> NavigationController::create(const std::shared_ptr<ViewController>& root)
{
    auto navigation = std::make_shared<NavigationController>(Token {});
    std::weak_ptr<NavigationController> weak = navigation;
    // The recogniser holds only a weak pointer, so it does not keep its owner alive. It pops only
    // when a screen lies below the top one.
    navigation->m_popRecognizer = std::make_shared<EdgeSwipeGestureRecognizer>([weak](GestureRecognizer&) {
        if (auto strong = weak.lock(); strong && strong->m_stack.size() > 1)
            strong->popViewController(Animated::Yes);
    });
    if (root) {
        // Hands the root its navigation controller here; later screens get it in
        // pushViewController() through shared_from_this().
        root->m_navigationController = navigation;
        navigation->m_stack.push_back(root);
    }
    return navigation;
}

NavigationController::NavigationController(Token)
{
}

std::shared_ptr<ViewController> NavigationController::topViewController() const
{
    return m_stack.empty() ? nullptr : m_stack.back();
}

void NavigationController::pushViewController(const std::shared_ptr<ViewController>& controller, Animated animated)
{
    // A null controller, or one already on the stack, is ignored, so each screen appears on the
    // stack once.
    if (!controller || std::find(m_stack.begin(), m_stack.end(), controller) != m_stack.end())
        return;
    auto previous = topViewController();
    controller->m_navigationController = std::static_pointer_cast<NavigationController>(shared_from_this());
    m_stack.push_back(controller);
    // Before the view is loaded only the stack changes; loadView() later shows whatever is on top.
    if (isViewLoaded())
        transition(previous, controller, animated);
}

std::shared_ptr<ViewController> NavigationController::popViewController(Animated animated)
{
    // The root is never popped: with one screen or none, the stack is unchanged and null is
    // answered.
    if (m_stack.size() <= 1)
        return nullptr;
    auto popped = m_stack.back();
    m_stack.pop_back();
    if (isViewLoaded())
        transition(popped, m_stack.back(), animated);
    // Cleared after the transition, so the popped screen still has its navigation controller while
    // it is told it will disappear.
    popped->m_navigationController.reset();
    return popped;
}

void NavigationController::setNavigationBarHidden(bool hidden, Animated)
{
    m_navigationBarHidden = hidden;
    if (m_navigationBar)
        m_navigationBar->setHidden(hidden);
}

void NavigationController::viewWillAppear(Animated animated)
{
    m_appeared = true;
    if (auto top = topViewController()) {
        top->viewWillAppear(animated);
        notifyWillShow(*top, animated);
    }
}

void NavigationController::viewWillDisappear(Animated animated)
{
    m_appeared = false;
    if (auto top = topViewController())
        top->viewWillDisappear(animated);
}

void NavigationController::loadView()
{
    Rect bounds = Screen::main().bounds();
    auto container = std::make_shared<View>(bounds);
    // The bar covers the status bar plus a 44-point band; under a 20-point status bar it is 64
    // points tall.
    m_navigationBar = std::make_shared<View>(Rect { 0, 0, bounds.width(), Screen::main().statusBarHeight() + navigationBarHeight });
    m_navigationBar->setBackgroundColor(Color::hex("#F7F7F7"));
    m_navigationBar->setHidden(m_navigationBarHidden);
    container->addGestureRecognizer(m_popRecognizer);
    setView(container);
    if (auto top = topViewController()) {
        const auto& content = top->view();
        content->setFrame(container->bounds());
        container->addSubview(content);
    }
    // Added last so the bar lies above the content.
    container->addSubview(m_navigationBar);
}

void NavigationController::transition(const std::shared_ptr<ViewController>& from,
    const std::shared_ptr<ViewController>& to, Animated animated)
{
    const auto& container = view();
    const auto& incoming = to->view();
    // Lifecycle calls go out only while this controller has appeared; otherwise its own
    // viewWillAppear() sends them to the top screen later.
    if (m_appeared) {
        if (from)
            from->viewWillDisappear(animated);
        to->viewWillAppear(animated);
        notifyWillShow(*to, animated);
    }
    if (from)
        from->view()->removeFromSuperview();
    incoming->setFrame(container->bounds());
    container->addSubview(incoming);
    // The incoming view was added on top, so the bar is raised again to stay above it.
    container->bringSubviewToFront(m_navigationBar);
}

void NavigationController::notifyWillShow(ViewController& controller, Animated animated)
{
    if (auto delegate = m_delegate.lock())
        delegate->willShowViewController(*this, controller, animated);
}

}
