#pragma once

#include <string>

namespace ui {
class Label;
}

// Gives a label the measured one-line width of its current text in its own font, unrounded,
// keeping its origin and height, so the text is never cut or wrapped. An empty text gives 0.
void zavroFitLabelWidth(ui::Label& label);

// Sets the text, then fits the width to it.
void zavroShowFittedText(ui::Label& label, std::string text);
