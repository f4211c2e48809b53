#pragma once

#include <memory>
#include <string>

namespace ui {
class ImageView;
class Label;
}

// The full-screen background picture that every main screen lies on.
std::shared_ptr<ui::ImageView> zavroScreenBackgroundView();
// The centred bold title of a pushed screen, in the 44/667 H band under the status bar.
std::shared_ptr<ui::Label> zavroScreenTitleLabel(std::string title);
