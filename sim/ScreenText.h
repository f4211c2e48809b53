#pragma once

#include "platform/ui/Geometry.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace ui {
class View;
class Window;
}

namespace sim {

// A text a view shows, with where the view lies in window points.
struct TextOnScreen {
    std::shared_ptr<ui::View> view;
    std::string text;
    ui::Rect frame;
};

// The texts a person would see in a window: labels (button titles among them) and rich-text
// labels, presented screens and overlays included, but none in a hidden or fully transparent
// view or wholly outside the window or a clipping ancestor.
class ScreenText {
public:
    // In drawing order: later entries lie above earlier ones.
    static std::vector<TextOnScreen> collect(const ui::Window& window);
    // The topmost view whose text equals `text`, else the topmost one that contains it.
    static std::optional<TextOnScreen> find(const ui::Window& window, std::string_view text);
    // The same among the views on the line of the one find() gives for `anchor` (their
    // heights overlap), that view left out: a button among several with one title, told by
    // the text of its row.
    static std::optional<TextOnScreen> findBeside(const ui::Window& window, std::string_view text, std::string_view anchor);
};

}
