#pragma once

#include "platform/ui/View.h"

#include <memory>

// A rounded shape that clips its content; a border width of 0 goes with a clear border.
std::shared_ptr<ui::View> zavroShapeView(const ui::Rect& frame, const ui::Color& background, double radius,
    double borderWidth = 0, const ui::Color& borderColor = ui::Color::clear());
