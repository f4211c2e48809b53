#pragma once

#include <memory>
#include <string>

namespace ui {
class Button;
class ImageView;
class Label;
class View;
}

// The pieces that the centre's two rows and the points-history row share, each at its place in
// a 75/667 H row as wide as the screen.

// The circular points badge at the row's left end, with its coin picture and amount label.
std::shared_ptr<ui::View> zavroRowBadgeView();
std::shared_ptr<ui::ImageView> zavroRowBadgeLogoView();
std::shared_ptr<ui::Label> zavroRowBadgeLabel(std::string text);
// A 44/667 H square picture where the badge would be.
std::shared_ptr<ui::ImageView> zavroRowPictureView(const std::string& imageName);
// The bold first line and the grey second line, left-aligned from `left`.
std::shared_ptr<ui::Label> zavroRowTitleLabel(double left, std::string text);
std::shared_ptr<ui::Label> zavroRowInfoLabel(double left, double titleBottom, std::string text);
// The blue capsule at the right end: one width for every title, measured on "去完成", so all
// buttons of both lists line up.
std::shared_ptr<ui::Button> zavroRowButton(const std::string& title);
// The hairline along the row's bottom.
std::shared_ptr<ui::View> zavroRowLineView();
