/*
 * Builds the alert's views when its view is loaded: a screen-sized dimming view holding a centred
 * card, sized from the measured title and message plus one row for the actions. Each action
 * becomes an equal-width button in that row. A button reaches choose through a weak reference, so
 * a button left alive does not keep the alert alive. choose copies the action, dismisses the alert
 * and only then runs the handler.
 */
#include "platform/ui/AlertController.h"

#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TextMeasurement.h"

namespace ui {

namespace {

constexpr double cardWidth = 270;
constexpr double padding = 16;
constexpr double actionHeight = 44;
constexpr Color actionColor = Color::hex("#007AFF");
constexpr Color hairlineColor = Color::hex("#D1D1D6");

}

AlertController::AlertController(std::string title, std::string message)
    : m_title(std::move(title))
    , m_message(std::move(message))
{
}

void AlertController::addAction(AlertAction action)
{
    m_actions.push_back(std::move(action));
}

void AlertController::loadView()
{
    Rect bounds = Screen::main().bounds();
    auto dimming = std::make_shared<View>(bounds);
    dimming->setBackgroundColor(Color::white(0, 0.4));

    Font titleFont = Font::boldSystemFont(17);
    Font messageFont = Font::systemFont(13);
    double textWidth = cardWidth - 2 * padding;
    double titleHeight = boundingHeight(m_title, titleFont, textWidth);
    double messageHeight = boundingHeight(m_message, messageFont, textWidth);
    // The text block is padding, the title, a 4-point gap plus the message only when the message
    // measures taller than zero, then padding. A title of 22 and a message of 32 give 16 + 22 + 4
    // + 32 + 16 = 90, and the actions row makes the card 134 tall.
    double textBottom = padding + titleHeight + (messageHeight > 0 ? 4 + messageHeight : 0) + padding;
    double cardHeight = textBottom + (m_actions.empty() ? 0 : actionHeight);

    auto card = std::make_shared<View>(Rect { (bounds.width() - cardWidth) / 2, (bounds.height() - cardHeight) / 2, cardWidth, cardHeight });
    card->setBackgroundColor(Color::white(0.97, 1));
    card->layer().setCornerRadius(14);
    card->layer().setMasksToBounds(true);
    dimming->addSubview(card);

    auto title = std::make_shared<Label>(Rect { padding, padding, textWidth, titleHeight });
    title->setText(m_title);
    title->setFont(titleFont);
    title->setTextAlignment(TextAlignment::Center);
    title->setNumberOfLines(0);
    card->addSubview(title);
    // The message label sits 4 points below the title even when the message is empty; its height
    // is then zero.
    auto message = std::make_shared<Label>(Rect { padding, title->bottom() + 4, textWidth, messageHeight });
    message->setText(m_message);
    message->setFont(messageFont);
    message->setTextAlignment(TextAlignment::Center);
    message->setNumberOfLines(0);
    card->addSubview(message);

    if (!m_actions.empty()) {
        auto hairline = std::make_shared<View>(Rect { 0, textBottom, cardWidth, 0.5 });
        hairline->setBackgroundColor(hairlineColor);
        card->addSubview(hairline);
    }
    // Buttons share the card's width evenly: three actions get 90 points each, placed at x 0, 90
    // and 180. The check for no actions keeps the division from running with a count of zero.
    double actionWidth = m_actions.empty() ? 0 : cardWidth / static_cast<double>(m_actions.size());
    for (std::size_t index = 0; index < m_actions.size(); ++index) {
        const auto& action = m_actions[index];
        auto button = std::make_shared<Button>(Rect { index * actionWidth, textBottom, actionWidth, actionHeight });
        button->setTitle(action.title, ControlState::Normal);
        button->setTitleColor(action.style == AlertActionStyle::Destructive ? Color::hex("#FF3B30") : actionColor, ControlState::Normal);
        button->setTitleFont(action.style == AlertActionStyle::Cancel ? Font::boldSystemFont(17) : Font::systemFont(17));
        // The handler holds the alert only weakly. The static cast relies on the object behind
        // weak_from_this being this AlertController.
        std::weak_ptr<ViewController> weak = weak_from_this();
        button->addTouchUpInsideAction([weak, index] {
            if (auto alert = std::static_pointer_cast<AlertController>(weak.lock()))
                alert->choose(index);
        });
        card->addSubview(button);
    }
    setView(dimming);
}

void AlertController::choose(std::size_t index)
{
    // The action is copied before dismissing, so the handler and the action it receives do not
    // depend on what dismiss does to the controller or its list.
    AlertAction action = m_actions[index];
    dismiss(Animated::Yes);
    if (action.handler)
        action.handler(action);
}

}
