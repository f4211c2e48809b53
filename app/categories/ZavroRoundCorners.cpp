/*
 * Rounds and clips a view's layer corners, and clears any border width and colour set before.
 */
#include "app/categories/ZavroRoundCorners.h"

#include "platform/ui/View.h"

void zavroRoundCorners(ui::View& view, double radius)
{
    auto& layer = view.layer();
    layer.setCornerRadius(radius);
    layer.setMasksToBounds(true);
    layer.setBorderWidth(0);
    layer.setBorderColor(ui::Color::clear());
}
