/*
 * Measures text by laying it out once with TextLayout, on one line for a size or wrapped at a
 * width for a height; empty text measures zero without building a layout.
 */
#include "platform/ui/TextMeasurement.h"

#include "platform/ui/TextLayout.h"

namespace ui {

Size sizeWithAttributes(std::string_view text, const Font& font)
{
    if (text.empty())
        return {};
    return TextLayout(text, font, LineMode::SingleLine).size();
}

double boundingHeight(std::string_view text, const Font& font, double width)
{
    if (text.empty())
        return 0;
    return TextLayout(text, font, LineMode::Wrapped, width).size().height;
}

}
