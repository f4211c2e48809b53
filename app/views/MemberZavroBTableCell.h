#pragma once

#include "platform/ui/TableViewCell.h"

#include <functional>
#include <memory>
#include <string>

class ZavroFreeExchangeModel;

namespace ui {
class Button;
class ImageView;
class Label;
}

// An exchange offer of the free-acceleration centre: its picture, name and price, and the
// button "去兑换" that reports the offer to the owner.
class MemberZavroBTableCell final : public ui::TableViewCell {
public:
    explicit MemberZavroBTableCell(std::string reuseIdentifier);

    // Rewrites both texts and both widths.
    void setModel(std::shared_ptr<ZavroFreeExchangeModel> model);
    const std::shared_ptr<ZavroFreeExchangeModel>& model() const { return m_model; }

    // Called with the row's record on a button press; the owner's callback holds it weakly.
    const std::function<void(std::shared_ptr<ZavroFreeExchangeModel>)>& zavroFreeTaskBlock() const { return m_zavroFreeTaskBlock; }
    void setZavroFreeTaskBlock(std::function<void(std::shared_ptr<ZavroFreeExchangeModel>)> block) { m_zavroFreeTaskBlock = std::move(block); }

    // The button's action: reports the record, when one is set.
    void zavroButtonClick();

    // Each view is made on first read and kept.
    const std::shared_ptr<ui::ImageView>& zavroLogoImageBView();
    const std::shared_ptr<ui::Label>& zavroTitleLabel();
    const std::shared_ptr<ui::Label>& zavroInfoLabel();
    const std::shared_ptr<ui::Button>& zavroButton();
    const std::shared_ptr<ui::View>& zavroLineView();

private:
    std::shared_ptr<ui::ImageView> m_zavroLogoImageBView;
    std::shared_ptr<ui::Label> m_zavroTitleLabel;
    std::shared_ptr<ui::Label> m_zavroInfoLabel;
    std::shared_ptr<ui::Button> m_zavroButton;
    std::shared_ptr<ui::View> m_zavroLineView;
    std::shared_ptr<ZavroFreeExchangeModel> m_model;
    std::function<void(std::shared_ptr<ZavroFreeExchangeModel>)> m_zavroFreeTaskBlock;
};
