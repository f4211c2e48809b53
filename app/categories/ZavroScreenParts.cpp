/*
 * Makes two shared screen pieces. One is a background image covering the main screen. The other is
 * a centred title label across the full width, just below the status bar.
 */
#include "app/categories/ZavroScreenParts.h"

#include "app/categories/ZavroDesignUnits.h"
#include "app/categories/ZavroImageView.h"
#include "app/categories/ZavroLabel.h"
#include "app/categories/ZavroLayout.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"

std::shared_ptr<ui::ImageView> zavroScreenBackgroundView()
{
    auto units = ZavroDesignUnits::current();
    return zavroImageView({ 0, 0, units.screenWidth(), units.screenHeight() }, "Zavro_Home_Image 1");
}

std::shared_ptr<ui::Label> zavroScreenTitleLabel(std::string title)
{
    auto units = ZavroDesignUnits::current();
    // On a 667-point-tall screen the band is 44 points with an 18-point font; on an 812-point
    // screen it is about 53.6 points with a font of about 21.9.
    return zavroLabel({ 0, ZavroStatusBarHeight(), units.screenWidth(), units.h(44) }, std::move(title),
        ui::Font::boldSystemFont(units.h(18)), ui::Color::hex("#000000"), ui::TextAlignment::Center);
}
