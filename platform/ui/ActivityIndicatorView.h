#pragma once

#include "platform/ui/View.h"

namespace ui {

// The busy spinner: twelve spokes fading round the circle, drawn still.
class ActivityIndicatorView final : public View {
public:
    using View::View;

    const Color& color() const { return m_color; }
    void setColor(const Color& color) { m_color = color; }

    void drawContent(cairo_t* cr) const override;

private:
    Color m_color { Color::white(0.3, 1) };
};

}
