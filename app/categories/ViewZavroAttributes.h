#pragma once

#include "platform/ui/Color.h"

#include <memory>
#include <optional>

namespace ui {
class View;
}

// Four layer attributes kept beside any view, for views loaded from interface documents:
// awakeFromNib copies them to the view's layer. A view that never had one set reads the
// defaults (0, none, 0, false).
double radius(const std::shared_ptr<ui::View>& view);
void setRadius(const std::shared_ptr<ui::View>& view, double radius);
std::optional<ui::Color> borderColor(const std::shared_ptr<ui::View>& view);
void setBorderColor(const std::shared_ptr<ui::View>& view, std::optional<ui::Color> color);
double borderWidth(const std::shared_ptr<ui::View>& view);
void setBorderWidth(const std::shared_ptr<ui::View>& view, double width);
bool masksToBounds(const std::shared_ptr<ui::View>& view);
void setMasksToBounds(const std::shared_ptr<ui::View>& view, bool masks);

// Copies the four values to the layer: corner radius, clipping, border colour (clear when
// none) and border width.
void awakeFromNib(const std::shared_ptr<ui::View>& view);
