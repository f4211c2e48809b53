/*
 * Builds a full-screen key window whose white root view holds a label and a red button with a
 * named picture behind its title. The button's tap action reaches the label through a weak
 * pointer, so it changes the text only while the label still exists. It does so either at once or
 * through the main queue after the delay.
 */
#include "TapScreen.h"

#include "platform/dispatch/MainQueue.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/Screen.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/Window.h"

namespace test {

std::shared_ptr<ui::Image> namedPicture(const std::string& name)
{
    return std::make_shared<ui::Image>(name, R"(<svg xmlns="http://www.w3.org/2000/svg" width="10" height="10"/>)");
}

TapScreen::TapScreen(dispatch::Duration delay)
    : window(std::make_shared<ui::Window>(ui::Screen::main().bounds()))
    , label(std::make_shared<ui::Label>(ui::Rect { 20, 100, 200, 40 }))
    , button(std::make_shared<ui::Button>(ui::Rect { 20, 200, 120, 44 }))
{
    auto controller = std::make_shared<ui::ViewController>();
    controller->view()->setBackgroundColor(ui::Color::white());
    label->setText("未点");
    button->setTitle("按钮", ui::ControlState::Normal);
    button->setBackgroundColor(ui::Color::hex("#FF0000"));
    button->setBackgroundImage(namedPicture("按钮图"), ui::ControlState::Normal);
    std::weak_ptr<ui::Label> weakLabel = label;
    button->addTouchUpInsideAction([weakLabel, delay] {
        auto show = [weakLabel] {
            if (auto shown = weakLabel.lock())
                shown->setText("已点");
        };
        // A zero delay sets the text during the tap itself, so a step right after the tap already
        // sees it without the main queue running.
        if (delay == dispatch::Duration {})
            show();
        else
            dispatch::mainQueue().after(delay, show);
    });
    controller->view()->addSubview(label);
    controller->view()->addSubview(button);
    window->setRootViewController(controller);
    window->makeKeyAndVisible();
}

}
