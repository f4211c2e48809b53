#pragma once

#include "platform/ui/GestureRecognizer.h"

namespace ui {

// A swipe to the right that starts at the left edge of its view (the back gesture).
class EdgeSwipeGestureRecognizer final : public GestureRecognizer {
public:
    using GestureRecognizer::GestureRecognizer;

protected:
    bool matches(Point start, Point end) const override;
};

}
