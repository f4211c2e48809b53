/*
 * Builds one row of the line list and refills it from a line record. The constructor reads each
 * accessor once, and each creates its view on first read. Some accessors build their neighbours
 * first: the two labels take their x from the flag's right edge, and the signal picture takes its
 * x from the select mark. setModel writes the name and latency through the fitting helper, picks
 * the flag through the lower panel's table and swaps the select mark. A null record shows empty
 * text, the table's flag for no country and the unselected mark.
 */
#include "app/views/LinesZavroTableCell.h"

#include "app/categories/LabelZavroFitting.h"
#include "app/categories/ZavroDesignUnits.h"
#include "app/categories/ZavroImageView.h"
#include "app/categories/ZavroNumberText.h"
#include "app/views/HomeZavroBottomView.h"
#include "core/api/ZavroLinesDataInfoModel.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"

namespace {

// Image names for the select mark; its accessor starts with the unselected one, so a row shows
// that mark before any record arrives.
constexpr const char* kUnselectedMark = "Zavro_Lines_Image 2";
constexpr const char* kSelectedMark = "Zavro_Lines_Image 3";

// Common setup for the two text labels: a system font of the given size, the given colour, left
// alignment; the width of 10 the callers pass is replaced when setModel fits the text.
std::shared_ptr<ui::Label> makeRowLabel(const ui::Rect& frame, double fontSize, const ui::Color& color)
{
    auto label = std::make_shared<ui::Label>(frame);
    label->setFont(ui::Font::systemFont(fontSize));
    label->setTextColor(color);
    label->setTextAlignment(ui::TextAlignment::Left);
    return label;
}

}

LinesZavroTableCell::LinesZavroTableCell(std::string reuseIdentifier)
    : ui::TableViewCell(std::move(reuseIdentifier))
{
    // There is no selection highlight, so a row's chosen state shows only through the select mark.
    setBackgroundColor(ui::Color::white());
    setSelectionStyle(ui::CellSelectionStyle::None);
    const auto& content = contentView();
    content->addSubview(zavroLineView());
    content->addSubview(zavroLogoImgView());
    content->addSubview(zavroCountryLabel());
    content->addSubview(zavroInfoLabel());
    content->addSubview(zavroSelectImgView());
    content->addSubview(zavroSignalImgView());
}

void LinesZavroTableCell::setModel(std::shared_ptr<ZavroLinesDataInfoModel> model)
{
    m_model = std::move(model);
    const ZavroLinesDataInfoModel* line = m_model.get();
    // An empty text is shown for a missing name or a null record. The label is fitted on every
    // call, so a reused row drops the previous line's width.
    zavroShowFittedText(*zavroCountryLabel(), line ? line->xianlu().value_or("") : "");
    // A null record passes std::nullopt, so the flag is whatever the lower panel's table returns
    // for no country.
    zavroLogoImgView()->setImage(ui::Image::named(zavroGetCountryImgWithZavroServerCountry(line ? line->country() : std::nullopt)));
    auto latency = line ? line->zavroPingNum() : std::nullopt;
    // With no latency the text reads "流畅 ms", with nothing between prefix and unit; for a latency
    // that zavroNumberText renders as "42", it reads "流畅 42ms".
    zavroShowFittedText(*zavroInfoLabel(), "流畅 " + (latency ? zavroNumberText(*latency) : std::string()) + "ms");
    // The row counts as selected only when zavroSelect equals ZavroNumber(1); anything else, or a
    // null record, gives the unselected mark. The image is set on every call, so a reused row
    // never keeps a stale mark.
    bool selected = line && line->zavroSelect() == ZavroNumber(1);
    zavroSelectImgView()->setImage(ui::Image::named(selected ? kSelectedMark : kUnselectedMark));
}

std::string LinesZavroTableCell::zavroGetCountryImgWithZavroServerCountry(const std::optional<std::string>& country)
{
    // Delegates to the lower panel so the list and the panel map a country to the same flag image.
    return HomeZavroBottomView::zavroGetCountryImgWithZavroServerCountry(country);
}

const std::shared_ptr<ui::View>& LinesZavroTableCell::zavroLineView()
{
    if (!m_zavroLineView) {
        auto units = ZavroDesignUnits::current();
        // A one-point divider whose bottom edge is h(75), the row bottom this layout assumes,
        // inset w(25) on the left and w(325) long.
        m_zavroLineView = std::make_shared<ui::View>(ui::Rect { units.w(25), units.h(75) - 1, units.w(325), 1 });
        m_zavroLineView->setBackgroundColor(ui::Color::hex("#E6E6E6"));
    }
    return m_zavroLineView;
}

const std::shared_ptr<ui::ImageView>& LinesZavroTableCell::zavroLogoImgView()
{
    if (!m_zavroLogoImgView) {
        auto units = ZavroDesignUnits::current();
        // Both sides come from the height unit, so the flag stays square even when the width and
        // height units differ.
        m_zavroLogoImgView = std::make_shared<ui::ImageView>(ui::Rect { units.w(25), units.h(21), units.h(33), units.h(33) });
        m_zavroLogoImgView->setContentMode(ui::ContentMode::ScaleToFill);
    }
    return m_zavroLogoImgView;
}

const std::shared_ptr<ui::Label>& LinesZavroTableCell::zavroCountryLabel()
{
    if (!m_zavroCountryLabel) {
        auto units = ZavroDesignUnits::current();
        // Reading zavroLogoImgView here builds the flag first if needed, so the label starts h(26)
        // right of the flag in any call order.
        ui::Rect frame { zavroLogoImgView()->right() + units.h(26), units.h(19), 10, units.h(15) };
        m_zavroCountryLabel = makeRowLabel(frame, units.h(14), ui::Color::hex("#000000"));
    }
    return m_zavroCountryLabel;
}

const std::shared_ptr<ui::Label>& LinesZavroTableCell::zavroInfoLabel()
{
    if (!m_zavroInfoLabel) {
        auto units = ZavroDesignUnits::current();
        // Sits h(9) below the country label and shares its x, so it depends on both the flag and
        // that label.
        ui::Rect frame { zavroLogoImgView()->right() + units.h(26), zavroCountryLabel()->bottom() + units.h(9), 10, units.h(13) };
        m_zavroInfoLabel = makeRowLabel(frame, units.h(12), ui::Color::hex("#32F986"));
    }
    return m_zavroInfoLabel;
}

const std::shared_ptr<ui::ImageView>& LinesZavroTableCell::zavroSelectImgView()
{
    if (!m_zavroSelectImgView) {
        auto units = ZavroDesignUnits::current();
        double side = units.h(15);
        // Pinned to the right: x is screen width minus w(24) minus its side, which keeps a w(24)
        // right margin only while the row spans the screen.
        m_zavroSelectImgView = zavroImageView({ units.screenWidth() - units.w(24) - side, units.h(30), side, side }, kUnselectedMark);
    }
    return m_zavroSelectImgView;
}

const std::shared_ptr<ui::ImageView>& LinesZavroTableCell::zavroSignalImgView()
{
    if (!m_zavroSignalImgView) {
        auto units = ZavroDesignUnits::current();
        double side = units.h(15);
        // Placed w(13) left of the select mark, whose frame it reads and whose view it creates if
        // needed.
        ui::Rect frame { zavroSelectImgView()->x() - units.w(13) - side, units.h(30), side, side };
        m_zavroSignalImgView = zavroImageView(frame, "Zavro_Home_Image 9");
    }
    return m_zavroSignalImgView;
}
