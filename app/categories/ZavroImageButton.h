#pragma once

#include "platform/ui/Button.h"

#include <memory>
#include <string>

// A button drawn by the named picture alone, the same whether pressed or not.
std::shared_ptr<ui::Button> zavroImageButton(const ui::Rect& frame, const std::string& imageName);
