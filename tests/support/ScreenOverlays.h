#pragma once

#include "app/views/ZavroProgressHUD.h"
#include "platform/ui/Label.h"

#include <memory>
#include <string>
#include <vector>

namespace test_support {

// The one-second messages on a view (the key window, for the screens) that have not gone yet,
// oldest first.
inline std::vector<std::string> shownMessages(const ui::View& view)
{
    std::vector<std::string> texts;
    for (const auto& child : view.subviews()) {
        auto overlay = std::dynamic_pointer_cast<ZavroProgressHUD>(child);
        if (overlay && !overlay->isHiding() && overlay->mode() == ui::ProgressOverlayMode::Text)
            texts.push_back(overlay->label()->text());
    }
    return texts;
}

// Whether a busy indicator that is not hiding lies on the view.
inline bool showsBusyIndicator(const ui::View& view)
{
    for (const auto& child : view.subviews()) {
        auto overlay = std::dynamic_pointer_cast<ZavroProgressHUD>(child);
        if (overlay && !overlay->isHiding() && overlay->mode() == ui::ProgressOverlayMode::Busy)
            return true;
    }
    return false;
}

}
