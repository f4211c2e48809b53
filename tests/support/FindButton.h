#pragma once

#include "platform/ui/Button.h"

#include <memory>
#include <string>

namespace test_support {

// The first button below `view`, depth first, whose normal title is `title`.
inline std::shared_ptr<ui::Button> findButton(const ui::View& view, const std::string& title)
{
    for (const auto& child : view.subviews()) {
        if (auto button = std::dynamic_pointer_cast<ui::Button>(child); button && button->title(ui::ControlState::Normal) == title)
            return button;
        if (auto found = findButton(*child, title))
            return found;
    }
    return nullptr;
}

}
