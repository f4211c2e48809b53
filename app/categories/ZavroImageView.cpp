/*
 * Creates an image view at the frame with the named image, scaled to fill it without keeping the
 * image's aspect ratio.
 */
#include "app/categories/ZavroImageView.h"

#include "platform/ui/Image.h"

std::shared_ptr<ui::ImageView> zavroImageView(const ui::Rect& frame, const std::string& imageName)
{
    auto view = std::make_shared<ui::ImageView>(frame);
    view->setImage(ui::Image::named(imageName));
    view->setContentMode(ui::ContentMode::ScaleToFill);
    return view;
}
