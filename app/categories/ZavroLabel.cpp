/*
 * Builds a label with its frame, text, font, text colour and alignment set, leaving every other
 * label property at its default.
 */
#include "app/categories/ZavroLabel.h"

std::shared_ptr<ui::Label> zavroLabel(const ui::Rect& frame, std::string text, const ui::Font& font, const ui::Color& color,
    ui::TextAlignment alignment)
{
    auto label = std::make_shared<ui::Label>(frame);
    label->setText(std::move(text));
    label->setFont(font);
    label->setTextColor(color);
    label->setTextAlignment(alignment);
    return label;
}
