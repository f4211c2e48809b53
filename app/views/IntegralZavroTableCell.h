#pragma once

#include "platform/ui/TableViewCell.h"

#include <memory>
#include <string>

class ZavroIntegralDataModel;

namespace ui {
class ImageView;
class Label;
}

// One entry of the points history: a badge with the signed amount, the entry's name and time,
// and the signed amount again at the right edge.
class IntegralZavroTableCell final : public ui::TableViewCell {
public:
    explicit IntegralZavroTableCell(std::string reuseIdentifier);

    // Rewrites every text, both widths and the amount's frame.
    void setModel(std::shared_ptr<ZavroIntegralDataModel> model);
    const std::shared_ptr<ZavroIntegralDataModel>& model() const { return m_model; }

    // Each view is made on first read and kept; the sample texts size the labels until the
    // first entry arrives.
    const std::shared_ptr<ui::View>& zavroImgBgView();
    const std::shared_ptr<ui::ImageView>& zavroLogoImageView();
    const std::shared_ptr<ui::Label>& zavroInteLabel();
    const std::shared_ptr<ui::Label>& zavroTitleLabel();
    const std::shared_ptr<ui::Label>& zavroInfoLabel();
    const std::shared_ptr<ui::Label>& zavroNumberLabel();
    const std::shared_ptr<ui::View>& zavroLineView();

private:
    void zavroPlaceNumberLabel();

    std::shared_ptr<ui::View> m_zavroImgBgView;
    std::shared_ptr<ui::ImageView> m_zavroLogoImageView;
    std::shared_ptr<ui::Label> m_zavroInteLabel;
    std::shared_ptr<ui::Label> m_zavroTitleLabel;
    std::shared_ptr<ui::Label> m_zavroInfoLabel;
    std::shared_ptr<ui::Label> m_zavroNumberLabel;
    std::shared_ptr<ui::View> m_zavroLineView;
    std::shared_ptr<ZavroIntegralDataModel> m_model;
};
