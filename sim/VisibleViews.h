#pragma once

#include "platform/ui/Geometry.h"

#include <memory>
#include <vector>

namespace ui {
class View;
class Window;
}

namespace sim {

// A view a person could see, with where it lies in window points.
struct VisibleView {
    std::shared_ptr<ui::View> view;
    ui::Rect frame;
};

// The views of a window a person could see, presented screens and overlays included, in
// drawing order (later entries lie above earlier ones): none that is hidden or fully
// transparent, itself or through an ancestor, or wholly outside the window or a clipping
// ancestor. Whether a view draws anything is the caller's question.
std::vector<VisibleView> visibleViews(const ui::Window& window);

}
