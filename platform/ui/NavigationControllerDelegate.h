#pragma once

#include "platform/ui/Animated.h"

namespace ui {

class NavigationController;
class ViewController;

class NavigationControllerDelegate {
public:
    virtual ~NavigationControllerDelegate() = default;
    // Told before a screen is shown: after it is pushed or uncovered, and when the
    // navigation controller itself appears.
    virtual void willShowViewController(NavigationController& navigationController,
        ViewController& viewController, Animated animated) = 0;
};

}
