/*
 * Adds tap-to-dismiss to a screen: each call makes one tap recogniser. It is attached to the
 * screen's view when a keyboard will show and detached when it will hide, so taps reach other
 * controls normally while no keyboard is up.
 */
#include "app/categories/ViewControllerZavroKeyboard.h"

#include "platform/dispatch/MainQueue.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/ui/KeyboardNotifications.h"
#include "platform/ui/TapGestureRecognizer.h"
#include "platform/ui/View.h"
#include "platform/ui/ViewController.h"

void vcZavroDismissKeyboard(const std::shared_ptr<ui::ViewController>& screen)
{
    // The observers outlive the screen, so they and the tap action hold it weakly; once the screen
    // is gone they do nothing.
    std::weak_ptr<ui::ViewController> weakScreen = screen;
    auto recognizer = std::make_shared<ui::TapGestureRecognizer>([weakScreen](ui::GestureRecognizer& tap) {
        if (auto strong = weakScreen.lock())
            tapAnywhereToDismissKeyboard(*strong, tap);
    });
    auto& center = foundation::NotificationCenter::defaultCenter();
    // The recogniser is captured by both observers, so the one added on show is the same one
    // removed on hide.
    center.addObserver(ui::keyboardWillShowNotification, nullptr, dispatch::mainQueue(), [weakScreen, recognizer](const foundation::Notification&) {
        if (auto strong = weakScreen.lock())
            strong->view()->addGestureRecognizer(recognizer);
    });
    center.addObserver(ui::keyboardWillHideNotification, nullptr, dispatch::mainQueue(), [weakScreen, recognizer](const foundation::Notification&) {
        if (auto strong = weakScreen.lock())
            strong->view()->removeGestureRecognizer(recognizer);
    });
}

void tapAnywhereToDismissKeyboard(ui::ViewController& screen, ui::GestureRecognizer&)
{
    screen.view()->endEditing(ui::EndEditing::Force);
}
