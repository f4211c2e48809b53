#pragma once

#include "platform/ui/Font.h"
#include "platform/ui/Geometry.h"

#include <string_view>

namespace ui {

// The size of a text drawn on one line in a font, unrounded: a label of exactly this width
// shows the whole text.
Size sizeWithAttributes(std::string_view text, const Font& font);

// The height of the rectangle that bounds a text wrapped at a width, as a label with any
// number of lines draws it.
double boundingHeight(std::string_view text, const Font& font, double width);

}
