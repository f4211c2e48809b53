/*
 * Matches a touch that starts less than 20 points from the left edge and ends at least 60 points
 * to the right of its start, whatever its vertical travel.
 */
#include "platform/ui/EdgeSwipeGestureRecognizer.h"

namespace ui {

namespace {

constexpr double edgeWidth = 20;
constexpr double minimumTravel = 60;

}

bool EdgeSwipeGestureRecognizer::matches(Point start, Point end) const
{
    return start.x >= 0 && start.x < edgeWidth && end.x - start.x >= minimumTravel;
}

}
