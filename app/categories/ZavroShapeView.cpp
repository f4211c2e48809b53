/*
 * Makes a plain view with a background colour and a rounded, clipping layer. The border width and
 * colour are applied as given; the header's defaults give no border.
 */
#include "app/categories/ZavroShapeView.h"

std::shared_ptr<ui::View> zavroShapeView(const ui::Rect& frame, const ui::Color& background, double radius,
    double borderWidth, const ui::Color& borderColor)
{
    auto view = std::make_shared<ui::View>(frame);
    view->setBackgroundColor(background);
    view->layer().setCornerRadius(radius);
    view->layer().setMasksToBounds(true);
    view->layer().setBorderWidth(borderWidth);
    view->layer().setBorderColor(borderColor);
    return view;
}
