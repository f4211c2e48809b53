/*
 * Sizes a label's width to the one-line measurement of its text; the setter variant replaces the
 * text first, so the measurement uses the new text.
 */
#include "app/categories/LabelZavroFitting.h"

#include "platform/ui/Label.h"
#include "platform/ui/TextMeasurement.h"

void zavroFitLabelWidth(ui::Label& label)
{
    label.setWidth(ui::sizeWithAttributes(label.text(), label.font()).width);
}

void zavroShowFittedText(ui::Label& label, std::string text)
{
    label.setText(std::move(text));
    zavroFitLabelWidth(label);
}
