#pragma once

#include "platform/dispatch/Clock.h"

#include <memory>
#include <string>

namespace ui {
class Button;
class Image;
class Label;
class Window;
}

namespace test {

// A picture of this name, a plain 10-point square.
std::shared_ptr<ui::Image> namedPicture(const std::string& name);

// A key window with a label reading "未点" and a button "按钮" over the picture "按钮图" whose
// tap sets the label to "已点", at once or after a delay on the main queue.
struct TapScreen {
    explicit TapScreen(dispatch::Duration delay = {});

    std::shared_ptr<ui::Window> window;
    std::shared_ptr<ui::Label> label;
    std::shared_ptr<ui::Button> button;
};

}
