#pragma once

#include <functional>
#include <memory>

namespace ui {
class Button;
}

// The 33-point back button of the pushed screens, 25/375 W from the left edge with its centre
// at `centerY` (the title's), running `action` on touch-up-inside.
std::shared_ptr<ui::Button> zavroBackButton(double centerY, std::function<void()> action);
