/*
 * Finds the views showing a named picture by walking the visible views in drawing order. It keeps
 * only those for which a hit test at the frame's centre lands on the view itself or on a relative.
 */
#include "sim/ScreenPictures.h"

#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Window.h"
#include "sim/VisibleViews.h"

namespace sim {

namespace {

std::shared_ptr<ui::Image> shownPicture(const ui::View& view)
{
    if (auto* imageView = dynamic_cast<const ui::ImageView*>(&view))
        return imageView->image();
    // A button is judged by the background image for its present state; images set for its other
    // states do not count.
    if (auto* button = dynamic_cast<const ui::Button*>(&view))
        return button->backgroundImage(button->state());
    return nullptr;
}

bool tapReaches(ui::Window& window, const ui::View& view, ui::Point point)
{
    auto hit = window.hitTest(point);
    // A hit test that finds no view fails the check.
    return hit && (hit->isDescendantOf(view) || view.isDescendantOf(*hit));
}

}

std::vector<PictureOnScreen> ScreenPictures::find(ui::Window& window, std::string_view name)
{
    std::vector<PictureOnScreen> pictures;
    for (auto& [view, frame] : visibleViews(window)) {
        auto picture = shownPicture(*view);
        if (picture && picture->name() == name && tapReaches(window, *view, frame.center()))
            pictures.push_back({ view, frame });
    }
    return pictures;
}

}
