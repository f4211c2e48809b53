/*
 * Defines the combinable corner flags and the plain attributes of a view's layer that the renderer
 * reads: corner radius, rounded corners, clipping, and border width and colour.
 */
#pragma once

#include "platform/ui/Color.h"

namespace ui {

// Corners of a layer, combinable: a corner radius applies to the chosen corners only.
enum class Corner : unsigned {
    // Each corner is its own bit, so sets combine with | and are tested with hasCorner.
    TopLeft = 1,
    TopRight = 2,
    BottomLeft = 4,
    BottomRight = 8,
    Top = TopLeft | TopRight,
    All = TopLeft | TopRight | BottomLeft | BottomRight,
};

constexpr Corner operator|(Corner a, Corner b)
{
    return static_cast<Corner>(static_cast<unsigned>(a) | static_cast<unsigned>(b));
}

constexpr bool hasCorner(Corner set, Corner corner)
{
    // True when the sets share any bit. Passing Top asks whether either top corner is set.
    return (static_cast<unsigned>(set) & static_cast<unsigned>(corner)) != 0;
}

// The drawing attributes of a view's backing layer.
class Layer {
public:
    double cornerRadius() const { return m_cornerRadius; }
    void setCornerRadius(double radius) { m_cornerRadius = radius; }
    Corner maskedCorners() const { return m_maskedCorners; }
    void setMaskedCorners(Corner corners) { m_maskedCorners = corners; }
    bool masksToBounds() const { return m_masksToBounds; }
    void setMasksToBounds(bool masks) { m_masksToBounds = masks; }
    double borderWidth() const { return m_borderWidth; }
    void setBorderWidth(double width) { m_borderWidth = width; }
    const Color& borderColor() const { return m_borderColor; }
    void setBorderColor(const Color& color) { m_borderColor = color; }

private:
    double m_cornerRadius { 0 };
    // All corners by default, so setting a radius alone rounds every corner.
    Corner m_maskedCorners { Corner::All };
    bool m_masksToBounds { false };
    double m_borderWidth { 0 };
    Color m_borderColor { Color::black() };
};

}
