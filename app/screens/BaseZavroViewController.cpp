/*
 * Base behaviour for the screens. viewDidLoad adds keyboard dismissal and a white background.
 * Messages go to the key window's HUD. A flag, together with who is the delegate of the navigation
 * controller's pop gesture, decides whether the edge swipe may begin.
 */
#include "app/screens/BaseZavroViewController.h"

#include "app/categories/ViewControllerZavroKeyboard.h"
#include "app/views/ZavroProgressHUD.h"
#include "platform/dispatch/MainQueue.h"
#include "platform/ui/Application.h"
#include "platform/ui/GestureRecognizer.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/View.h"
#include "platform/ui/Window.h"

void BaseZavroViewController::viewDidLoad()
{
    ui::ViewController::viewDidLoad();
    // shared_from_this requires the screen to be owned by a shared pointer before its view loads.
    vcZavroDismissKeyboard(shared_from_this());
    view()->setBackgroundColor(ui::Color::white());
}

void BaseZavroViewController::vcShowZavroMessage(const std::string& text)
{
    // Without a key window the message is dropped.
    if (auto window = ui::Application::shared().keyWindow())
        ZavroProgressHUD::showZavroProgressTo(window, text);
}

void BaseZavroViewController::vcZavroOpenSideBack()
{
    m_isCanZavroUseSideBack = true;
    if (auto navigation = navigationController())
        navigation->interactivePopGestureRecognizer()->setDelegate({});
}

void BaseZavroViewController::vcZavroCancelSideBack()
{
    m_isCanZavroUseSideBack = false;
    if (auto navigation = navigationController()) {
        auto self = std::dynamic_pointer_cast<BaseZavroViewController>(shared_from_this());
        // The gesture holds the screen weakly, so it does not keep the screen alive; while this
        // screen is the delegate, gestureRecognizerShouldBegin answers the flag.
        navigation->interactivePopGestureRecognizer()->setDelegate(std::weak_ptr<ui::GestureRecognizerDelegate>(self));
    }
}

void BaseZavroViewController::pushNextZavroViewController(std::shared_ptr<ui::ViewController> controller, ui::Animated animated)
{
    // The screen is held until the task runs, and the navigation controller is looked up only
    // then; a screen no longer in one pushes nothing.
    dispatch::mainQueue().async([self = shared_from_this(), controller = std::move(controller), animated] {
        if (auto navigation = self->navigationController())
            navigation->pushViewController(controller, animated);
    });
}

bool BaseZavroViewController::gestureRecognizerShouldBegin(ui::GestureRecognizer&)
{
    return m_isCanZavroUseSideBack;
}
