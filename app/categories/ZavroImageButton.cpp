/*
 * Makes a button of the given frame whose background is the named image in both the normal and the
 * highlighted state, so pressing it shows no change.
 */
#include "app/categories/ZavroImageButton.h"

#include "platform/ui/Image.h"

std::shared_ptr<ui::Button> zavroImageButton(const ui::Rect& frame, const std::string& imageName)
{
    auto button = std::make_shared<ui::Button>(frame);
    auto image = ui::Image::named(imageName);
    button->setBackgroundImage(image, ui::ControlState::Normal);
    button->setBackgroundImage(image, ui::ControlState::Highlighted);
    return button;
}
