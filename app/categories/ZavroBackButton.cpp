#include "app/categories/ZavroBackButton.h"

#include "app/categories/ZavroDesignUnits.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"

std::shared_ptr<ui::Button> zavroBackButton(double centerY, std::function<void()> action)
{
    auto units = ZavroDesignUnits::current();
    auto button = std::make_shared<ui::Button>(ui::Rect { units.w(25), 0, 33, 33 });
    button->setCenterY(centerY);
    auto image = ui::Image::named("Zavro_Set_Image 2");
    button->setBackgroundImage(image, ui::ControlState::Normal);
    button->setBackgroundImage(image, ui::ControlState::Highlighted);
    button->addTouchUpInsideAction(std::move(action));
    return button;
}
