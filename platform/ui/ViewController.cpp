/*
 * Makes a controller's view lazily and links controllers for presentation. present adds the
 * presented view over the window, and dismiss removes it again; both defer their completion to the
 * main queue.
 */
#include "platform/ui/ViewController.h"

#include "platform/dispatch/MainQueue.h"
#include "platform/ui/Screen.h"
#include "platform/ui/View.h"
#include "platform/ui/Window.h"

namespace ui {

namespace {

void completeLater(std::function<void()> completion)
{
    if (completion)
        dispatch::mainQueue().async(std::move(completion));
}

}

ViewController::~ViewController() = default;

const std::shared_ptr<View>& ViewController::view()
{
    if (!m_view) {
        loadView();
        // If loadView set no view, a plain screen-sized view is used. viewDidLoad runs once, after
        // either.
        if (!m_view)
            m_view = std::make_shared<View>(Screen::main().bounds());
        viewDidLoad();
    }
    return m_view;
}

void ViewController::present(const std::shared_ptr<ViewController>& controller, Animated animated,
    std::function<void()> completion)
{
    // Also refused below when this screen's view is in no window.
    if (!controller || m_presented)
        return;
    auto window = view()->window();
    if (!window)
        return;
    m_presented = controller;
    controller->m_presenting = weak_from_this();
    const auto& presentedView = controller->view();
    presentedView->setFrame(window->bounds());
    controller->viewWillAppear(animated);
    window->addSubview(presentedView);
    completeLater(std::move(completion));
}

void ViewController::dismiss(Animated animated, std::function<void()> completion)
{
    // Works from either side: the presenter is this controller when it presents something,
    // otherwise the controller presenting it.
    std::shared_ptr<ViewController> presenter = m_presented ? shared_from_this() : m_presenting.lock();
    if (!presenter || !presenter->m_presented)
        return;
    auto dismissed = std::move(presenter->m_presented);
    // Both links are cleared before viewWillDisappear runs, so the callback already sees nothing
    // presented.
    presenter->m_presented.reset();
    dismissed->m_presenting.reset();
    dismissed->viewWillDisappear(animated);
    dismissed->view()->removeFromSuperview();
    completeLater(std::move(completion));
}

void ViewController::viewWillAppear(Animated)
{
}

void ViewController::viewWillDisappear(Animated)
{
}

void ViewController::loadView()
{
}

void ViewController::viewDidLoad()
{
}

}
