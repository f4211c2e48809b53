/*
 * Hosts the root controller's view as a subview and tracks visibility, so appearance callbacks
 * fire once the window is shown. It also routes injected touches: touchDown hit-tests a target and
 * starts every enabled recognizer from that target up to the window. At touchUp, the first
 * recognizer that claims the touch turns the target's touch into a cancel.
 */
#include "platform/ui/Window.h"

#include "platform/ui/Application.h"
#include "platform/ui/GestureRecognizer.h"
#include "platform/ui/Screen.h"
#include "platform/ui/ViewController.h"

#include <utility>

namespace ui {

Window::Window(const Rect& frame)
    : View(frame)
{
}

void Window::setRootViewController(const std::shared_ptr<ViewController>& controller)
{
    auto previous = std::exchange(m_rootViewController, controller);
    // Swapping first makes setting the same controller again a no-op.
    if (previous == controller)
        return;
    if (previous) {
        // Before makeKeyAndVisible no appearance callbacks are sent; that call sends them for the
        // root then.
        if (m_visible)
            previous->viewWillDisappear(Animated::No);
        previous->view()->removeFromSuperview();
    }
    if (!controller)
        return;
    const auto& content = controller->view();
    content->setFrame(bounds());
    if (m_visible)
        controller->viewWillAppear(Animated::No);
    addSubview(content);
}

void Window::makeKeyAndVisible()
{
    // Repeated calls only re-register the window as key; viewWillAppear is not sent again.
    if (!m_visible) {
        m_visible = true;
        if (m_rootViewController)
            m_rootViewController->viewWillAppear(Animated::No);
    }
    Application::shared().windowBecameKey(std::static_pointer_cast<Window>(shared_from_this()));
}

bool Window::isKeyWindow() const
{
    return Application::shared().keyWindow().get() == this;
}

EdgeInsets Window::safeAreaInsets() const
{
    return Screen::main().safeAreaInsets();
}

Rect Window::statusBarFrame() const
{
    return { 0, 0, width(), Screen::main().statusBarHeight() };
}

void Window::touchDown(Point point)
{
    // Recognizers still tracking an unfinished earlier touch are dropped.
    m_trackingRecognizers.clear();
    m_touchTarget = hitTest(point);
    if (!m_touchTarget)
        return;
    // Recognizers begin in order from the target's own up through its ancestors, which is also the
    // order touchUp asks them.
    for (auto view = m_touchTarget; view; view = view->superview()) {
        for (const auto& recognizer : view->gestureRecognizers()) {
            if (recognizer->isEnabled()) {
                recognizer->touchBegan(point);
                m_trackingRecognizers.push_back(recognizer);
            }
        }
    }
    m_touchTarget->touchBegan(point);
}

void Window::touchMove(Point point)
{
    // Moves reach only the target view, not the recognizers.
    if (m_touchTarget)
        m_touchTarget->touchMoved(point);
}

void Window::touchUp(Point point)
{
    auto target = std::move(m_touchTarget);
    auto recognizers = std::move(m_trackingRecognizers);
    // The state is emptied before any callback, so a handler that starts a new touch finds it
    // fresh.
    m_touchTarget.reset();
    m_trackingRecognizers.clear();
    if (!target)
        return;
    for (const auto& recognizer : recognizers) {
        // The first recognizer that reports true ends the round: later ones are not told, and the
        // target gets touchCancelled instead of touchEnded.
        if (recognizer->touchEnded(point)) {
            target->touchCancelled();
            return;
        }
    }
    target->touchEnded(point);
}

void Window::tap(Point point)
{
    touchDown(point);
    touchUp(point);
}

}
