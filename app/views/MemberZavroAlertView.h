#pragma once

#include "platform/ui/View.h"

#include <cstdint>
#include <functional>
#include <memory>

class ZavroFreeDataModel;

namespace ui {
class Button;
class ImageView;
class Label;
}

// The rating task's prompt over a dimmed backdrop: a card with the service's three lines and
// two buttons. A press hides the prompt first, then reports its action code; the prompt itself
// opens nothing and sends nothing.
class MemberZavroAlertView final : public ui::View {
public:
    // Codes passed to the callback.
    static constexpr std::int64_t zavroGoActionCode = 1;     // "去五星好评"
    static constexpr std::int64_t zavroCancelActionCode = 2; // "放弃机会"

    // A shown prompt with empty lines; its owner hides it.
    static std::shared_ptr<MemberZavroAlertView> initWithFrame(const ui::Rect& frame);

    // Takes the three lines from the task list's data; nothing else changes.
    void setModel(std::shared_ptr<ZavroFreeDataModel> model);
    const std::shared_ptr<ZavroFreeDataModel>& model() const { return m_model; }

    // The owner passes a callback that holds it weakly.
    const std::function<void(std::int64_t)>& memberZavroAlertBlock() const { return m_memberZavroAlertBlock; }
    void setMemberZavroAlertBlock(std::function<void(std::int64_t)> block) { m_memberZavroAlertBlock = std::move(block); }

    void zavroGoButtonClick();
    void zavroCancelButtonClick();

    // Each view is made on first read and kept; on tablets the card and its pictures and
    // buttons take their sizes from the height.
    const std::shared_ptr<ui::View>& zavroBgView();
    const std::shared_ptr<ui::ImageView>& zavroBgImageView();
    const std::shared_ptr<ui::ImageView>& zavroLogoImageView();
    const std::shared_ptr<ui::Label>& zavroTitleLabel();
    const std::shared_ptr<ui::Label>& zavroInfoLabel();
    const std::shared_ptr<ui::Label>& zavroTimeLabel();
    const std::shared_ptr<ui::Button>& zavroGoButton();
    const std::shared_ptr<ui::Button>& zavroCancelButton();

private:
    explicit MemberZavroAlertView(const ui::Rect& frame);

    void answer(std::int64_t code);
    void bindTouchUpInside(ui::Button& button, void (MemberZavroAlertView::*action)());

    std::shared_ptr<ui::View> m_zavroBgView;
    std::shared_ptr<ui::ImageView> m_zavroBgImageView;
    std::shared_ptr<ui::ImageView> m_zavroLogoImageView;
    std::shared_ptr<ui::Label> m_zavroTitleLabel;
    std::shared_ptr<ui::Label> m_zavroInfoLabel;
    std::shared_ptr<ui::Label> m_zavroTimeLabel;
    std::shared_ptr<ui::Button> m_zavroGoButton;
    std::shared_ptr<ui::Button> m_zavroCancelButton;
    std::shared_ptr<ZavroFreeDataModel> m_model;
    std::function<void(std::int64_t)> m_memberZavroAlertBlock;
};
