#pragma once

#include "platform/ui/Surface.h"

#include <optional>

namespace test {

// The box of pixels that carry any ink, in device pixels, right and bottom exclusive.
struct InkBox {
    int left;
    int top;
    int right;
    int bottom;
};

inline std::optional<InkBox> inkExtent(const ui::Surface& surface)
{
    std::optional<InkBox> box;
    for (int y = 0; y < surface.height(); ++y) {
        for (int x = 0; x < surface.width(); ++x) {
            if (surface.pixel(x, y).alpha <= 0)
                continue;
            if (!box)
                box = InkBox { x, y, x + 1, y + 1 };
            box->left = std::min(box->left, x);
            box->top = std::min(box->top, y);
            box->right = std::max(box->right, x + 1);
            box->bottom = std::max(box->bottom, y + 1);
        }
    }
    return box;
}

}
