#pragma once

#include "platform/ui/TableViewCell.h"

#include <memory>
#include <optional>
#include <string>

class ZavroLinesDataInfoModel;

namespace ui {
class ImageView;
class Label;
}

// One line of the line list: flag, name, latency, a signal picture and the select mark.
class LinesZavroTableCell final : public ui::TableViewCell {
public:
    explicit LinesZavroTableCell(std::string reuseIdentifier);

    const std::shared_ptr<ZavroLinesDataInfoModel>& model() const { return m_model; }
    // Fills the row from the record; the two labels take their texts' widths.
    void setModel(std::shared_ptr<ZavroLinesDataInfoModel> model);

    // The lower panel's flag table, unchanged.
    static std::string zavroGetCountryImgWithZavroServerCountry(const std::optional<std::string>& country);

    // Each view is made on first read and kept.
    const std::shared_ptr<ui::View>& zavroLineView();
    const std::shared_ptr<ui::ImageView>& zavroLogoImgView();
    const std::shared_ptr<ui::Label>& zavroCountryLabel();
    const std::shared_ptr<ui::Label>& zavroInfoLabel();
    const std::shared_ptr<ui::ImageView>& zavroSelectImgView();
    const std::shared_ptr<ui::ImageView>& zavroSignalImgView();

private:
    std::shared_ptr<ZavroLinesDataInfoModel> m_model;
    std::shared_ptr<ui::View> m_zavroLineView;
    std::shared_ptr<ui::ImageView> m_zavroLogoImgView;
    std::shared_ptr<ui::Label> m_zavroCountryLabel;
    std::shared_ptr<ui::Label> m_zavroInfoLabel;
    std::shared_ptr<ui::ImageView> m_zavroSelectImgView;
    std::shared_ptr<ui::ImageView> m_zavroSignalImgView;
};
