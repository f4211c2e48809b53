#pragma once

#include "platform/ui/ProgressOverlay.h"

#include <memory>
#include <string>

// The busy indicator and the one-second message of every screen.
class ZavroProgressHUD final : public ui::ProgressOverlay {
public:
    using ui::ProgressOverlay::ProgressOverlay;

    // A busy overlay over the whole view; on any view but the key window it is lifted by half
    // a bottom bar.
    static void showZavroProgressTo(const std::shared_ptr<ui::View>& view);
    // Hides the topmost overlay on the view that is not already hiding; nothing when none.
    static void dismissZavroProgressTo(const std::shared_ptr<ui::View>& view);
    // A one-line white message on a dark box that goes one second later (the topmost overlay
    // of the view goes then, as dismissZavroProgressTo does).
    static void showZavroProgressTo(const std::shared_ptr<ui::View>& view, const std::string& canClickedText);
};
