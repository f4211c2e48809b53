/*
 * Draws the view's picture, if it has one, over its whole bounds in the chosen content mode.
 */
#include "platform/ui/ImageView.h"

#include "platform/ui/Image.h"

namespace ui {

ImageView::ImageView()
{
    setUserInteractionEnabled(false);
}

ImageView::ImageView(const Rect& frame)
    : View(frame)
{
    setUserInteractionEnabled(false);
}

void ImageView::drawContent(cairo_t* cr) const
{
    if (m_image)
        m_image->draw(cr, bounds(), m_contentMode);
}

}
