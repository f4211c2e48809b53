/*
 * Draws a still spinner of twelve spokes around the view's centre, each one brighter than the
 * last, turning the context between strokes and restoring it at the end.
 */
#include "platform/ui/ActivityIndicatorView.h"

#include <algorithm>
#include <numbers>

namespace ui {

void ActivityIndicatorView::drawContent(cairo_t* cr) const
{
    constexpr int spokes = 12;
    double radius = std::min(width(), height()) / 2;
    cairo_save(cr);
    cairo_translate(cr, width() / 2, height() / 2);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_width(cr, radius * 0.18);
    for (int spoke = 0; spoke < spokes; ++spoke) {
        // Opacity rises in a straight line from a quarter at spoke 0 to full at spoke 11; spoke 5
        // gets 0.25 + 0.75 * 5 / 11 ≈ 0.59 of the colour's alpha.
        double fade = 0.25 + 0.75 * spoke / (spokes - 1);
        cairo_set_source_rgba(cr, m_color.red, m_color.green, m_color.blue, m_color.alpha * fade);
        cairo_move_to(cr, 0, -radius * 0.45);
        cairo_line_to(cr, 0, -radius * 0.9);
        cairo_stroke(cr);
        cairo_rotate(cr, 2 * std::numbers::pi / spokes);
    }
    cairo_restore(cr);
}

}
