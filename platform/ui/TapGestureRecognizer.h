#pragma once

#include "platform/ui/GestureRecognizer.h"

namespace ui {

// A touch that ends inside its view, close to where it began.
class TapGestureRecognizer final : public GestureRecognizer {
public:
    using GestureRecognizer::GestureRecognizer;

protected:
    bool matches(Point start, Point end) const override;
};

}
