#pragma once

#include "platform/ui/Geometry.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace ui {
class View;
class Window;
}

namespace sim {

// A view showing a picture, with where it lies in window points.
struct PictureOnScreen {
    std::shared_ptr<ui::View> view;
    ui::Rect frame;
};

// The pictures a person could see and tap: image views and buttons (by the background of their
// present state) that show a named asset, visible as ScreenText's texts are, and not covered
// where a tap would land: a tap at a view's centre must reach it, a view inside it or one that
// holds it (a picture that takes no touches passes them to its holder).
class ScreenPictures {
public:
    // In drawing order: later entries lie above earlier ones.
    static std::vector<PictureOnScreen> find(ui::Window& window, std::string_view name);
};

}
