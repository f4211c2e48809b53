#pragma once

#include "platform/ui/ImageView.h"

#include <memory>
#include <string>

// An image view showing the named asset stretched to its frame, as every screen's pictures are.
std::shared_ptr<ui::ImageView> zavroImageView(const ui::Rect& frame, const std::string& imageName);
