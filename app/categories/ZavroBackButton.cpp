/*
 * Builds the back button from the image-button helper: x scales with the screen width, the size
 * stays 33 points, and y comes only from centring on the given value.
 */
#include "app/categories/ZavroBackButton.h"

#include "app/categories/ZavroDesignUnits.h"
#include "app/categories/ZavroImageButton.h"
#include "platform/ui/Button.h"

std::shared_ptr<ui::Button> zavroBackButton(double centerY, std::function<void()> action)
{
    auto units = ZavroDesignUnits::current();
    auto button = zavroImageButton({ units.w(25), 0, 33, 33 }, "Zavro_Set_Image 2");
    // The frame's y of 0 is replaced here, so the button lines up with the title whatever its
    // height.
    button->setCenterY(centerY);
    button->addTouchUpInsideAction(std::move(action));
    return button;
}
