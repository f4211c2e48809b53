/*
 * Builds the rating prompt: a translucent black backdrop over the given frame, a white card
 * centred on it, and a picture starting above the card's top edge. Inside the card are a header
 * picture, three centred labels and two capsule buttons. Creation goes through initWithFrame,
 * which puts the object under a shared_ptr before wiring the buttons, because each handler keeps
 * only a weak pointer. A press goes to answer, which hides the prompt and then calls the owner's
 * callback with the action code. setModel only rewrites the three label texts.
 */
#include "app/views/MemberZavroAlertView.h"

#include "app/categories/ZavroDesignUnits.h"
#include "app/categories/ZavroImageView.h"
#include "app/categories/ZavroLabel.h"
#include "app/categories/ZavroRoundCorners.h"
#include "app/categories/ZavroShapeView.h"
#include "core/api/ZavroFreeDataModel.h"
#include "core/store/ZavroTools.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"

namespace {

// The look shared by both buttons; a corner radius of h(22), half of the h(44) height the callers
// pass, makes the ends fully round.
std::shared_ptr<ui::Button> makeCapsuleButton(const ui::Rect& frame, const char* title, const ui::Color& background,
    const ui::Color& titleColor)
{
    auto units = ZavroDesignUnits::current();
    auto button = std::make_shared<ui::Button>(frame);
    button->setBackgroundColor(background);
    zavroRoundCorners(*button, units.h(22));
    button->setTitle(title, ui::ControlState::Normal);
    button->setTitleColor(titleColor, ui::ControlState::Normal);
    button->setTitleFont(ui::Font::systemFont(units.h(14)));
    return button;
}

}

MemberZavroAlertView::MemberZavroAlertView(const ui::Rect& frame)
    : ui::View(frame)
{
    // Only the backdrop is dimmed; the card sets its own white.
    setBackgroundColor(ui::Color::rgba(0, 0, 0, 0.4));
}

std::shared_ptr<MemberZavroAlertView> MemberZavroAlertView::initWithFrame(const ui::Rect& frame)
{
    // Uses new because the constructor is private, which make_shared cannot reach. The prompt is
    // owned by a shared_ptr before bindTouchUpInside runs, so weak_from_this there yields a live
    // pointer.
    std::shared_ptr<MemberZavroAlertView> prompt(new MemberZavroAlertView(frame));
    prompt->addSubview(prompt->zavroBgView());
    // The picture goes on the prompt, not the card, because it reaches above the card's top edge.
    prompt->addSubview(prompt->zavroLogoImageView());
    const auto& card = prompt->zavroBgView();
    // The rest go inside the card, so their frames are in card coordinates with the card's top
    // left at zero.
    card->addSubview(prompt->zavroBgImageView());
    card->addSubview(prompt->zavroTitleLabel());
    card->addSubview(prompt->zavroInfoLabel());
    card->addSubview(prompt->zavroTimeLabel());
    card->addSubview(prompt->zavroGoButton());
    card->addSubview(prompt->zavroCancelButton());
    prompt->bindTouchUpInside(*prompt->zavroGoButton(), &MemberZavroAlertView::zavroGoButtonClick);
    prompt->bindTouchUpInside(*prompt->zavroCancelButton(), &MemberZavroAlertView::zavroCancelButtonClick);
    return prompt;
}

void MemberZavroAlertView::setModel(std::shared_ptr<ZavroFreeDataModel> model)
{
    m_model = std::move(model);
    // A null model or a missing field leaves that line empty. The texts are set without refitting,
    // so the full-width centred labels keep their frames.
    zavroTitleLabel()->setText(m_model ? m_model->title().value_or("") : "");
    zavroInfoLabel()->setText(m_model ? m_model->content().value_or("") : "");
    zavroTimeLabel()->setText(m_model ? m_model->contentred().value_or("") : "");
}

void MemberZavroAlertView::zavroGoButtonClick()
{
    answer(zavroGoActionCode);
}

void MemberZavroAlertView::zavroCancelButtonClick()
{
    answer(zavroCancelActionCode);
}

// Hidden first, so the owner's reaction already finds the prompt gone.
void MemberZavroAlertView::answer(std::int64_t code)
{
    setHidden(true);
    // The callback is optional; without one, a press only hides the prompt.
    if (m_memberZavroAlertBlock)
        m_memberZavroAlertBlock(code);
}

void MemberZavroAlertView::bindTouchUpInside(ui::Button& button, void (MemberZavroAlertView::*action)())
{
    // A weak capture keeps the button, which the prompt owns, from keeping the prompt alive
    // through its own handler.
    std::weak_ptr<ui::View> weakPrompt = weak_from_this();
    button.addTouchUpInsideAction([weakPrompt, action] {
        // The cast holds because only this class binds through this private method, with its own
        // weak_from_this. Once the prompt is destroyed, the lock fails and the press does nothing.
        if (auto prompt = std::static_pointer_cast<MemberZavroAlertView>(weakPrompt.lock()))
            (prompt.get()->*action)();
    });
}

const std::shared_ptr<ui::View>& MemberZavroAlertView::zavroBgView()
{
    if (!m_zavroBgView) {
        auto units = ZavroDesignUnits::current();
        // On an iPad the card is a fixed h(350) tall. Elsewhere it is h(213) for the labels and
        // buttons plus w(137) for the header picture's design height.
        double height = ZavroTools::shareInstance().deviceZavroIsIpad() ? units.h(350) : units.h(213) + units.w(137);
        m_zavroBgView = zavroShapeView({ 0, 0, units.tabletW(300), height }, ui::Color::white(), units.h(20));
        // The prompt's centre as its parent sees it: with the owner's frame at the origin, the
        // middle of the screen.
        m_zavroBgView->setCenter(center());
    }
    return m_zavroBgView;
}

const std::shared_ptr<ui::ImageView>& MemberZavroAlertView::zavroLogoImageView()
{
    if (!m_zavroLogoImageView) {
        auto units = ZavroDesignUnits::current();
        // Reads the card's y, so the card must already be centred. The picture starts tabletW(32)
        // above the card and is tabletW(138) tall, so it overlaps the card's top.
        ui::Rect frame { units.tabletW(24), zavroBgView()->y() - units.tabletW(32), units.tabletW(267), units.tabletW(138) };
        m_zavroLogoImageView = zavroImageView(frame, "Zavro_Member_Image 6");
    }
    return m_zavroLogoImageView;
}

const std::shared_ptr<ui::ImageView>& MemberZavroAlertView::zavroBgImageView()
{
    if (!m_zavroBgImageView) {
        auto units = ZavroDesignUnits::current();
        // Spans the full card width at the card's top; the title below is placed from its bottom.
        m_zavroBgImageView = zavroImageView({ 0, 0, zavroBgView()->width(), units.tabletW(137) }, "Zavro_Member_Image 7");
    }
    return m_zavroBgImageView;
}

const std::shared_ptr<ui::Label>& MemberZavroAlertView::zavroTitleLabel()
{
    if (!m_zavroTitleLabel) {
        auto units = ZavroDesignUnits::current();
        // The labels stack down the card: the title h(20) under the header picture, the info h(10)
        // under the title, the time h(22) under the info. Each label's accessor builds the one
        // above it if needed.
        ui::Rect frame { 0, zavroBgImageView()->bottom() + units.h(20), zavroBgView()->width(), units.h(23) };
        m_zavroTitleLabel = zavroLabel(frame, "", ui::Font::boldSystemFont(units.h(21)), ui::Color::hex("#000000"), ui::TextAlignment::Center);
    }
    return m_zavroTitleLabel;
}

const std::shared_ptr<ui::Label>& MemberZavroAlertView::zavroInfoLabel()
{
    if (!m_zavroInfoLabel) {
        auto units = ZavroDesignUnits::current();
        ui::Rect frame { 0, zavroTitleLabel()->bottom() + units.h(10), zavroBgView()->width(), units.h(15) };
        m_zavroInfoLabel = zavroLabel(frame, "", ui::Font::systemFont(units.h(14)), ui::Color::hex("#000000"), ui::TextAlignment::Center);
    }
    return m_zavroInfoLabel;
}

const std::shared_ptr<ui::Label>& MemberZavroAlertView::zavroTimeLabel()
{
    if (!m_zavroTimeLabel) {
        auto units = ZavroDesignUnits::current();
        ui::Rect frame { 0, zavroInfoLabel()->bottom() + units.h(22), zavroBgView()->width(), units.h(21) };
        m_zavroTimeLabel = zavroLabel(frame, "", ui::Font::boldSystemFont(units.h(18)), ui::Color::hex("#F99132"), ui::TextAlignment::Center);
    }
    return m_zavroTimeLabel;
}

const std::shared_ptr<ui::Button>& MemberZavroAlertView::zavroGoButton()
{
    if (!m_zavroGoButton) {
        auto units = ZavroDesignUnits::current();
        const auto& card = zavroBgView();
        // Right-aligned with a tabletW(14) margin. Both buttons are h(44) tall and start h(59)
        // above the card's bottom, leaving h(15) beneath them.
        ui::Rect frame { card->width() - units.tabletW(14) - units.tabletW(130), card->height() - units.h(59), units.tabletW(130), units.h(44) };
        m_zavroGoButton = makeCapsuleButton(frame, "去五星好评", ui::Color::hex("#F99132"), ui::Color::white());
    }
    return m_zavroGoButton;
}

const std::shared_ptr<ui::Button>& MemberZavroAlertView::zavroCancelButton()
{
    if (!m_zavroCancelButton) {
        auto units = ZavroDesignUnits::current();
        // The left-hand mirror of the go button: the same size and height, with a tabletW(14) left
        // margin.
        ui::Rect frame { units.tabletW(14), zavroBgView()->height() - units.h(59), units.tabletW(130), units.h(44) };
        m_zavroCancelButton = makeCapsuleButton(frame, "放弃机会", ui::Color::hex("#EDEEF2"), ui::Color::hex("#999999"));
    }
    return m_zavroCancelButton;
}
