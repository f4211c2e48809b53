#pragma once

#include "app/views/ZavroProgressHUD.h"
#include "platform/ui/Label.h"

#include <string>
#include <vector>

namespace test_support {

// The message overlays on a view that have not started to go, oldest first.
inline std::vector<std::shared_ptr<ZavroProgressHUD>> shownMessageOverlays(const ui::View& view)
{
    std::vector<std::shared_ptr<ZavroProgressHUD>> overlays;
    for (const auto& child : view.subviews()) {
        auto overlay = std::dynamic_pointer_cast<ZavroProgressHUD>(child);
        if (overlay && !overlay->isHiding() && overlay->mode() == ui::ProgressOverlayMode::Text)
            overlays.push_back(overlay);
    }
    return overlays;
}

// The texts of those messages.
inline std::vector<std::string> shownMessages(const ui::View& view)
{
    std::vector<std::string> texts;
    for (const auto& overlay : shownMessageOverlays(view))
        texts.push_back(overlay->label()->text());
    return texts;
}

// Whether a busy indicator that has not started to go lies on the view.
inline bool isBusy(const ui::View& view)
{
    for (const auto& child : view.subviews()) {
        auto overlay = std::dynamic_pointer_cast<ZavroProgressHUD>(child);
        if (overlay && !overlay->isHiding() && overlay->mode() == ui::ProgressOverlayMode::Busy)
            return true;
    }
    return false;
}

}
