#pragma once

#include "platform/ui/TableViewCell.h"

#include <functional>
#include <memory>
#include <string>

class ZavroFreeTaskModel;

namespace ui {
class Button;
class ImageView;
class Label;
}

// A task of the free-acceleration centre: the points badge (advertisement task) or a plain
// picture (any other task), its name and description, and one button that reports the task to
// the owner. The row decides nothing about what the press means.
class MemberZavroTTableCell final : public ui::TableViewCell {
public:
    explicit MemberZavroTTableCell(std::string reuseIdentifier);

    // Rewrites every text, both widths, the badge's visibility and the button's title.
    void setModel(std::shared_ptr<ZavroFreeTaskModel> model);
    const std::shared_ptr<ZavroFreeTaskModel>& model() const { return m_model; }

    // Called with the row's record on a button press; the owner's callback holds it weakly.
    const std::function<void(std::shared_ptr<ZavroFreeTaskModel>)>& zavroFreeTaskBlock() const { return m_zavroFreeTaskBlock; }
    void setZavroFreeTaskBlock(std::function<void(std::shared_ptr<ZavroFreeTaskModel>)> block) { m_zavroFreeTaskBlock = std::move(block); }

    // The button's action: reports the record, when one is set.
    void zavroButtonClick();

    // Each view is made on first read and kept.
    const std::shared_ptr<ui::View>& zavroImgBgView();
    const std::shared_ptr<ui::ImageView>& zavroLogoImageView();
    const std::shared_ptr<ui::ImageView>& zavroLogoImageBView();
    const std::shared_ptr<ui::Label>& zavroInteLabel();
    const std::shared_ptr<ui::Label>& zavroTitleLabel();
    const std::shared_ptr<ui::Label>& zavroInfoLabel();
    const std::shared_ptr<ui::Button>& zavroButton();
    const std::shared_ptr<ui::View>& zavroLineView();

private:
    std::shared_ptr<ui::View> m_zavroImgBgView;
    std::shared_ptr<ui::ImageView> m_zavroLogoImageView;
    std::shared_ptr<ui::ImageView> m_zavroLogoImageBView;
    std::shared_ptr<ui::Label> m_zavroInteLabel;
    std::shared_ptr<ui::Label> m_zavroTitleLabel;
    std::shared_ptr<ui::Label> m_zavroInfoLabel;
    std::shared_ptr<ui::Button> m_zavroButton;
    std::shared_ptr<ui::View> m_zavroLineView;
    std::shared_ptr<ZavroFreeTaskModel> m_model;
    std::function<void(std::shared_ptr<ZavroFreeTaskModel>)> m_zavroFreeTaskBlock;
};
