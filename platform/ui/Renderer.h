#pragma once

#include "platform/ui/Surface.h"

namespace ui {

class View;

// Draws a view tree with Cairo at a scale (device pixels per point): backgrounds, rounded
// and clipping layers, borders, each view's own content, subviews in order.
class Renderer {
public:
    explicit Renderer(double scale);

    // A new surface as large as the view's bounds, drawn over a transparent background.
    Surface render(const View& root) const;
    // Draws into an existing surface, cleared first; lets a caller reuse one.
    void render(const View& root, Surface& target) const;

private:
    double m_scale;
};

}
