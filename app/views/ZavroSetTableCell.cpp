/*
 * Builds the settings panel rows. The constructor adds the lazily made icon and title to the
 * content view, and setModel fills both from a row dictionary.
 */
#include "app/views/ZavroSetTableCell.h"

#include "app/categories/LabelZavroFitting.h"
#include "app/categories/ZavroDesignUnits.h"
#include "app/categories/ZavroImageView.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"

namespace {

// A missing key or a non-string value gives an empty string instead of an exception from get.
std::string textEntry(const foundation::Value& row, const char* key)
{
    auto found = row.find(key);
    return found != row.end() && found->is_string() ? found->get<std::string>() : std::string();
}

}

ZavroSetTableCell::ZavroSetTableCell(std::string reuseIdentifier)
    : ui::TableViewCell(std::move(reuseIdentifier))
{
    setBackgroundColor(ui::Color::clear());
    setSelectionStyle(ui::CellSelectionStyle::None);
    contentView()->addSubview(zavroImageView());
    contentView()->addSubview(zavroTitleLabel());
}

void ZavroSetTableCell::setModel(foundation::Value model)
{
    m_model = std::move(model);
    zavroTitleLabel()->setText(textEntry(*m_model, "ZavroTitle"));
    // The fit runs after setText so that the width follows the new title. The label starts out
    // only 10 wide.
    zavroFitLabelWidth(*zavroTitleLabel());
    zavroImageView()->setImage(ui::Image::named(textEntry(*m_model, "ZavroImg")));
}

const std::shared_ptr<ui::ImageView>& ZavroSetTableCell::zavroImageView()
{
    if (!m_zavroImageView) {
        auto units = ZavroDesignUnits::current();
        m_zavroImageView = std::make_shared<ui::ImageView>(ui::Rect { units.w(19), units.h(18), units.h(25), units.h(25) });
        m_zavroImageView->setContentMode(ui::ContentMode::ScaleToFill);
    }
    return m_zavroImageView;
}

const std::shared_ptr<ui::Label>& ZavroSetTableCell::zavroTitleLabel()
{
    if (!m_zavroTitleLabel) {
        auto units = ZavroDesignUnits::current();
        // The frame starts from the icon's right edge, so the first read of the title also creates
        // the icon. The height h(61) is the row's full height, which centres the text vertically.
        m_zavroTitleLabel = std::make_shared<ui::Label>(ui::Rect { zavroImageView()->right() + units.w(10), 0, 10, units.h(61) });
        m_zavroTitleLabel->setFont(ui::Font::systemFont(units.h(14)));
        m_zavroTitleLabel->setTextColor(ui::Color::white());
        m_zavroTitleLabel->setTextAlignment(ui::TextAlignment::Left);
    }
    return m_zavroTitleLabel;
}
