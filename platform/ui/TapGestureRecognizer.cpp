#include "platform/ui/TapGestureRecognizer.h"

#include "platform/ui/View.h"

#include <cmath>

namespace ui {

namespace {

// How far a finger may wander and still tap.
constexpr double tapSlop = 10;

}

bool TapGestureRecognizer::matches(Point start, Point end) const
{
    auto target = view();
    return target && target->pointInside(end) && std::hypot(end.x - start.x, end.y - start.y) <= tapSlop;
}

}
