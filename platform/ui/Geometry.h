/*
 * Plain value types for layout in points. Rect works out its edges and centre from its origin and
 * size, and contains, intersects and intersection all treat it as half-open. A picture placed on a
 * rectangle therefore never counts a shared border twice.
 */
#pragma once

namespace ui {

// Points, sizes and rectangles in points. A rectangle's right edge is x + width and its
// bottom edge y + height; a point on the right or bottom edge lies outside.
struct Point {
    double x { 0 };
    double y { 0 };

    bool operator==(const Point&) const = default;
};

struct Size {
    double width { 0 };
    double height { 0 };

    bool operator==(const Size&) const = default;
};

struct EdgeInsets {
    double top { 0 };
    double left { 0 };
    double bottom { 0 };
    double right { 0 };

    bool operator==(const EdgeInsets&) const = default;
};

struct Rect {
    Point origin;
    Size size;

    constexpr Rect() = default;
    constexpr Rect(double x, double y, double width, double height)
        : origin { x, y }
        , size { width, height }
    {
    }
    constexpr Rect(Point origin, Size size)
        : origin(origin)
        , size(size)
    {
    }

    constexpr double x() const { return origin.x; }
    constexpr double y() const { return origin.y; }
    constexpr double width() const { return size.width; }
    constexpr double height() const { return size.height; }
    constexpr double right() const { return origin.x + size.width; }
    constexpr double bottom() const { return origin.y + size.height; }
    constexpr double centerX() const { return origin.x + size.width / 2; }
    constexpr double centerY() const { return origin.y + size.height / 2; }
    constexpr Point center() const { return { centerX(), centerY() }; }

    constexpr bool contains(Point point) const
    {
        // For (0, 0, 10, 10), the point (9.9, 0) is inside but (10, 0) is not.
        return point.x >= x() && point.x < right() && point.y >= y() && point.y < bottom();
    }
    constexpr bool intersects(const Rect& other) const
    {
        // Strict comparisons on every side: (0, 0, 10, 10) and (10, 0, 5, 5) touch along an edge
        // but do not intersect.
        return x() < other.right() && other.x() < right() && y() < other.bottom() && other.y() < bottom();
    }
    // The common part; an empty rectangle when they do not overlap.
    constexpr Rect intersection(const Rect& other) const
    {
        if (!intersects(other))
            return {};
        // Example: (0, 0, 10, 10) with (5, 5, 10, 10) gives left 5, top 5, right 10 and bottom 10,
        // so the result is (5, 5, 5, 5).
        double left = x() > other.x() ? x() : other.x();
        double top = y() > other.y() ? y() : other.y();
        double rightEdge = right() < other.right() ? right() : other.right();
        double bottomEdge = bottom() < other.bottom() ? bottom() : other.bottom();
        return { left, top, rightEdge - left, bottomEdge - top };
    }
    // A negative width or height also counts as empty.
    constexpr bool isEmpty() const { return size.width <= 0 || size.height <= 0; }

    bool operator==(const Rect&) const = default;
};

}
