#pragma once

#include "platform/ui/GestureRecognizerDelegate.h"
#include "platform/ui/ViewController.h"

#include <memory>
#include <string>

// What every screen shares: a white view, keyboard dismissal, short messages, the switch for
// the edge-swipe back gesture and queued pushes.
class BaseZavroViewController : public ui::ViewController, public ui::GestureRecognizerDelegate {
public:
    // Shows a one-second message on the key window.
    void vcShowZavroMessage(const std::string& text);
    // Lets the navigation controller's own edge-swipe back work.
    void vcZavroOpenSideBack();
    // Makes this screen the swipe's delegate, which refuses it while the flag is off.
    void vcZavroCancelSideBack();
    // Pushes on a later turn of the main queue, also when called on it.
    void pushNextZavroViewController(std::shared_ptr<ui::ViewController> controller, ui::Animated animated);

    bool isCanZavroUseSideBack() const { return m_isCanZavroUseSideBack; }
    void setIsCanZavroUseSideBack(bool canUse) { m_isCanZavroUseSideBack = canUse; }

    bool gestureRecognizerShouldBegin(ui::GestureRecognizer& recognizer) override;

protected:
    void viewDidLoad() override;

private:
    bool m_isCanZavroUseSideBack { false };
};
