#include "platform/ui/Renderer.h"

#include "platform/ui/TextLayout.h"
#include "platform/ui/View.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <numbers>

namespace ui {

namespace {

// Views this transparent are not drawn at all.
constexpr double minimumVisibleAlpha = 0.01;

struct ContextDeleter {
    void operator()(cairo_t* cr) const { cairo_destroy(cr); }
};

void setColor(cairo_t* cr, const Color& color)
{
    cairo_set_source_rgba(cr, color.red, color.green, color.blue, color.alpha);
}

// The rounded rectangle of a layer: the radius (at most half the shorter side of the view) on
// the chosen corners only, around `shape`.
void layerPath(cairo_t* cr, const Layer& layer, double radius, const Rect& shape)
{
    auto cornerRadius = [&](Corner corner) { return hasCorner(layer.maskedCorners(), corner) ? radius : 0.0; };
    constexpr double quarter = std::numbers::pi / 2;
    double left = shape.x();
    double top = shape.y();
    double right = shape.right();
    double bottom = shape.bottom();
    cairo_new_path(cr);
    double r = cornerRadius(Corner::TopLeft);
    cairo_arc(cr, left + r, top + r, r, 2 * quarter, 3 * quarter);
    r = cornerRadius(Corner::TopRight);
    cairo_arc(cr, right - r, top + r, r, 3 * quarter, 4 * quarter);
    r = cornerRadius(Corner::BottomRight);
    cairo_arc(cr, right - r, bottom - r, r, 0, quarter);
    r = cornerRadius(Corner::BottomLeft);
    cairo_arc(cr, left + r, bottom - r, r, quarter, 2 * quarter);
    cairo_close_path(cr);
}

// The part of a view's rectangle, in its own coordinates, that its paths need: a side further
// than `margin` outside the clip is moved in to that distance. Cairo keeps path coordinates in
// fixed point, which a view millions of points tall (a table of a million rows) overflows, and
// nothing past the clip shows anyway.
Rect pathShape(cairo_t* cr, double width, double height, double margin)
{
    double clipLeft, clipTop, clipRight, clipBottom;
    cairo_clip_extents(cr, &clipLeft, &clipTop, &clipRight, &clipBottom);
    double left = std::max(0.0, clipLeft - margin);
    double top = std::max(0.0, clipTop - margin);
    double right = std::max(left, std::min(width, clipRight + margin));
    double bottom = std::max(top, std::min(height, clipBottom + margin));
    return { left, top, right - left, bottom - top };
}

bool isRounded(const Layer& layer)
{
    return layer.cornerRadius() > 0;
}

void drawView(cairo_t* cr, const View& view)
{
    if (view.isHidden() || view.alpha() < minimumVisibleAlpha)
        return;
    double width = view.width();
    double height = view.height();
    // Views wholly outside the current clip cost nothing.
    double clipLeft, clipTop, clipRight, clipBottom;
    cairo_clip_extents(cr, &clipLeft, &clipTop, &clipRight, &clipBottom);
    const Layer& layer = view.layer();
    bool clips = layer.masksToBounds();
    if (clips && !Rect(view.x(), view.y(), width, height).intersects({ clipLeft, clipTop, clipRight - clipLeft, clipBottom - clipTop }))
        return;

    cairo_save(cr);
    cairo_translate(cr, view.x(), view.y());
    bool translucent = view.alpha() < 1;
    if (translucent)
        cairo_push_group(cr);

    double radius = std::clamp(layer.cornerRadius(), 0.0, std::min(width, height) / 2);
    // Beyond a corner's arc and the border's width, so what the clip shows is unchanged.
    Rect shape = pathShape(cr, width, height, radius + std::max(0.0, layer.borderWidth()) + 1);
    auto outline = [&] {
        if (isRounded(layer))
            layerPath(cr, layer, radius, shape);
        else
            cairo_rectangle(cr, shape.x(), shape.y(), shape.width(), shape.height());
    };
    if (!view.backgroundColor().isClear()) {
        setColor(cr, view.backgroundColor());
        outline();
        cairo_fill(cr);
    }
    cairo_save(cr);
    if (clips) {
        outline();
        cairo_clip(cr);
    }
    Point origin = view.bounds().origin;
    cairo_translate(cr, -origin.x, -origin.y);
    view.drawContent(cr);
    for (const auto& child : view.subviews())
        drawView(cr, *child);
    cairo_restore(cr);

    if (layer.borderWidth() > 0 && !layer.borderColor().isClear()) {
        // The border lies inside the bounds and follows the rounded corners: stroke the
        // outline twice as wide and keep the inner half.
        cairo_save(cr);
        layerPath(cr, layer, radius, shape);
        cairo_clip_preserve(cr);
        cairo_set_line_width(cr, layer.borderWidth() * 2);
        setColor(cr, layer.borderColor());
        cairo_stroke(cr);
        cairo_restore(cr);
    }

    if (translucent) {
        cairo_pop_group_to_source(cr);
        cairo_paint_with_alpha(cr, view.alpha());
    }
    cairo_restore(cr);
}

}

Renderer::Renderer(double scale)
    : m_scale(scale)
{
}

Surface Renderer::render(const View& root) const
{
    Surface surface(static_cast<int>(std::ceil(root.width() * m_scale)), static_cast<int>(std::ceil(root.height() * m_scale)));
    render(root, surface);
    return surface;
}

void Renderer::render(const View& root, Surface& target) const
{
    // Pictures with text in them lay it out through cairo's FreeType faces too.
    TextLayout::finishPreparation();
    std::unique_ptr<cairo_t, ContextDeleter> cr(cairo_create(target.get()));
    cairo_set_operator(cr.get(), CAIRO_OPERATOR_CLEAR);
    cairo_paint(cr.get());
    cairo_set_operator(cr.get(), CAIRO_OPERATOR_OVER);
    cairo_scale(cr.get(), m_scale, m_scale);
    // The root is drawn at the surface's origin, wherever its frame lies.
    cairo_translate(cr.get(), -root.x(), -root.y());
    drawView(cr.get(), root);
}

}
