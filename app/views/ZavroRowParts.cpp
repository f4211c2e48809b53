/*
 * Builds each shared row piece as a new view, framed with the current design units. Callers add
 * the pieces to a row and link their positions through the arguments, such as the title's bottom
 * passed to the info label.
 */
#include "app/views/ZavroRowParts.h"

#include "app/categories/ZavroDesignUnits.h"
#include "app/categories/ZavroImageView.h"
#include "app/categories/ZavroLabel.h"
#include "app/categories/ZavroRoundCorners.h"
#include "app/categories/ZavroShapeView.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/TextMeasurement.h"

std::shared_ptr<ui::View> zavroRowBadgeView()
{
    auto units = ZavroDesignUnits::current();
    // This frame is the same as the one in zavroRowPictureView, so a picture fills exactly the
    // place of a badge.
    return zavroShapeView({ units.w(25), units.h(16), units.h(44), units.h(44) }, ui::Color::hex("#F9E7C8"), units.h(22));
}

std::shared_ptr<ui::ImageView> zavroRowBadgeLogoView()
{
    auto units = ZavroDesignUnits::current();
    // The logo is framed inside the badge's 44-unit square, and 14.5 + 15 + 14.5 = 44 centres it
    // across.
    return zavroImageView({ units.h(14.5), units.h(7), units.h(15), units.h(15) }, "Zavro_Member_Image 3");
}

std::shared_ptr<ui::Label> zavroRowBadgeLabel(std::string text)
{
    auto units = ZavroDesignUnits::current();
    // The label spans the full badge width and its lower half, from 22 to 44.
    return zavroLabel({ 0, units.h(22), units.h(44), units.h(22) }, std::move(text), ui::Font::systemFont(units.h(11)),
        ui::Color::hex("#DE9662"), ui::TextAlignment::Center);
}

std::shared_ptr<ui::ImageView> zavroRowPictureView(const std::string& imageName)
{
    auto units = ZavroDesignUnits::current();
    return zavroImageView({ units.w(25), units.h(16), units.h(44), units.h(44) }, imageName);
}

std::shared_ptr<ui::Label> zavroRowTitleLabel(double left, std::string text)
{
    auto units = ZavroDesignUnits::current();
    auto font = ui::Font::boldSystemFont(units.h(14));
    // The label's width is the measured width of its text, so it hugs the words. An empty text
    // gets a fixed width of 2.
    double width = text.empty() ? 2 : ui::sizeWithAttributes(text, font).width;
    return zavroLabel({ left, units.h(18), width, units.h(17) }, std::move(text), font, ui::Color::hex("#000000"),
        ui::TextAlignment::Left);
}

std::shared_ptr<ui::Label> zavroRowInfoLabel(double left, double titleBottom, std::string text)
{
    auto units = ZavroDesignUnits::current();
    auto font = ui::Font::systemFont(units.h(12));
    double width = text.empty() ? 2 : ui::sizeWithAttributes(text, font).width;
    return zavroLabel({ left, titleBottom + units.h(8), width, units.h(14) }, std::move(text), font,
        ui::Color::hex("#999999"), ui::TextAlignment::Left);
}

std::shared_ptr<ui::Button> zavroRowButton(const std::string& title)
{
    auto units = ZavroDesignUnits::current();
    auto font = ui::Font::systemFont(units.h(13));
    // The button's width comes from this fixed string and never from the title passed in.
    double b = ui::sizeWithAttributes("去完成", font).width;
    // Tablets take the right margin and the padding from the height.
    ui::Rect frame { units.screenWidth() - units.tabletW(50) - b, units.h(25), b + units.tabletW(25), units.h(26) };
    // The right edge sits at screenWidth − tabletW(25). With a screen of 375, a text width of 40
    // and tabletW(50) = 50, x is 285, the width is 65, and the edge is at 350.
    auto button = std::make_shared<ui::Button>(frame);
    button->setBackgroundColor(ui::Color::hex("#5B94EF"));
    zavroRoundCorners(*button, units.h(13));
    button->setTitle(title, ui::ControlState::Normal);
    button->setTitleColor(ui::Color::white(), ui::ControlState::Normal);
    button->setTitleFont(font);
    return button;
}

std::shared_ptr<ui::View> zavroRowLineView()
{
    auto units = ZavroDesignUnits::current();
    // The line starts at h(75) − 1 and is one point high, so it ends on the row's bottom. It is
    // inset by w(25) on both sides.
    auto line = std::make_shared<ui::View>(ui::Rect { units.w(25), units.h(75) - 1, units.screenWidth() - units.w(50), 1 });
    line->setBackgroundColor(ui::Color::hex("#E6E6E6"));
    return line;
}
