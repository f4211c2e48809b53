/*
 * Declares a view that ignores touches and holds a shared picture and a content mode, both handed
 * to the picture when it draws.
 */
#pragma once

#include "platform/ui/ContentMode.h"
#include "platform/ui/View.h"

#include <memory>

namespace ui {

class Image;

// Shows a picture; without one it shows only its background.
class ImageView : public View {
public:
    ImageView();
    explicit ImageView(const Rect& frame);

    const std::shared_ptr<Image>& image() const { return m_image; }
    void setImage(std::shared_ptr<Image> image) { m_image = std::move(image); }
    ContentMode contentMode() const { return m_contentMode; }
    void setContentMode(ContentMode mode) { m_contentMode = mode; }

    void drawContent(cairo_t* cr) const override;

private:
    std::shared_ptr<Image> m_image;
    // By default the picture is stretched to the bounds whatever its aspect; only AspectFill keeps
    // its proportions.
    ContentMode m_contentMode { ContentMode::ScaleToFill };
};

}
