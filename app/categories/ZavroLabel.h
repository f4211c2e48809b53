#pragma once

#include "platform/ui/Label.h"

#include <memory>
#include <string>

// A one-line label as the screens' layout tables give it: frame, text, font, colour, alignment.
std::shared_ptr<ui::Label> zavroLabel(const ui::Rect& frame, std::string text, const ui::Font& font, const ui::Color& color,
    ui::TextAlignment alignment);
