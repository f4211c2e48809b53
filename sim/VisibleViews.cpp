/*
 * Walks a window's view tree depth first, each parent before its children. It collects each view
 * that is shown, not nearly transparent and overlapping the current clip, with its frame in window
 * points.
 */
#include "sim/VisibleViews.h"

#include "platform/ui/Window.h"

#include <algorithm>
#include <optional>

namespace sim {

namespace {

// The renderer draws nothing more transparent than this.
constexpr double minimumVisibleAlpha = 0.01;

std::optional<ui::Rect> intersection(const ui::Rect& a, const ui::Rect& b)
{
    double left = std::max(a.x(), b.x());
    double top = std::max(a.y(), b.y());
    double right = std::min(a.right(), b.right());
    double bottom = std::min(a.bottom(), b.bottom());
    if (right <= left || bottom <= top)
        return std::nullopt;
    return ui::Rect(left, top, right - left, bottom - top);
}

void collectFrom(const std::shared_ptr<ui::View>& view, const ui::Rect& clip, std::vector<VisibleView>& views)
{
    if (view->isHidden() || view->alpha() < minimumVisibleAlpha)
        return;
    // The origin of the view's bounds is converted to window points; the frame keeps the view's
    // own size.
    ui::Rect frame { view->convertToWindow(view->bounds().origin), view->frame().size };
    auto visible = intersection(frame, clip);
    if (visible)
        views.push_back({ view, frame });
    // A view that does not clip may show subviews beyond its own bounds.
    if (view->layer().masksToBounds() && !visible)
        return;
    // *visible is always present here when masksToBounds is true, because the line above returned
    // otherwise; a 100-point view at x 300 in a 375-point window passes x 300 to 375 to its
    // children.
    const ui::Rect& childClip = view->layer().masksToBounds() ? *visible : clip;
    for (const auto& child : view->subviews())
        collectFrom(child, childClip, views);
}

}

std::vector<VisibleView> visibleViews(const ui::Window& window)
{
    std::vector<VisibleView> views;
    if (window.isHidden() || window.alpha() < minimumVisibleAlpha)
        return views;
    for (const auto& child : window.subviews())
        collectFrom(child, window.bounds(), views);
    return views;
}

}
