/*
 * Keeps titles, title colours and background pictures per state in maps, and forState resolves a
 * state to its own entry, else Normal's entry, else a fallback. Touch handlers switch the
 * highlight on and off. Every change of title, colour, highlight or selection calls updateTitle,
 * which puts the current state's title and colour into a child label and adds that label as a
 * subview the first time. Touch-up-inside actions run only when a tracked touch ends inside the
 * bounds.
 */
#include "platform/ui/Button.h"

#include "platform/ui/Image.h"
#include "platform/ui/Label.h"

namespace ui {

namespace {

constexpr double defaultTitleSize = 15;

}

Button::Button()
    : Button(Rect {})
{
}

Button::Button(const Rect& frame)
    : View(frame)
    , m_titleLabel(std::make_shared<Label>(Rect { 0, 0, frame.width(), frame.height() }))
{
    m_titleLabel->setFont(Font::systemFont(defaultTitleSize));
    m_titleLabel->setTextAlignment(TextAlignment::Center);
    // Normal starts with white, so a state with no colour of its own shows white until
    // setTitleColor is called for Normal.
    m_titleColors[ControlState::Normal] = Color::white();
}

// Resolves a state in order: Selected with only Normal set returns Normal's value, and with
// neither set it returns the fallback.
template<typename T>
T Button::forState(const std::map<ControlState, T>& values, ControlState state, T fallback)
{
    if (auto found = values.find(state); found != values.end())
        return found->second;
    if (auto normal = values.find(ControlState::Normal); normal != values.end())
        return normal->second;
    return fallback;
}

void Button::setTitle(const std::string& title, ControlState state)
{
    m_titles[state] = title;
    updateTitle();
}

std::string Button::title(ControlState state) const
{
    return forState(m_titles, state, std::string {});
}

void Button::setTitleColor(const Color& color, ControlState state)
{
    m_titleColors[state] = color;
    updateTitle();
}

Color Button::titleColor(ControlState state) const
{
    return forState(m_titleColors, state, Color::white());
}

void Button::setBackgroundImage(std::shared_ptr<Image> image, ControlState state)
{
    m_backgroundImages[state] = std::move(image);
}

std::shared_ptr<Image> Button::backgroundImage(ControlState state) const
{
    return forState(m_backgroundImages, state, std::shared_ptr<Image> {});
}

const Font& Button::titleFont() const
{
    return m_titleLabel->font();
}

void Button::setTitleFont(const Font& font)
{
    m_titleLabel->setFont(font);
}

void Button::setSelected(bool selected)
{
    m_selected = selected;
    updateTitle();
}

ControlState Button::state() const
{
    // Highlight wins over selection, so a selected button that is being pressed reports
    // Highlighted.
    if (m_highlighted)
        return ControlState::Highlighted;
    return m_selected ? ControlState::Selected : ControlState::Normal;
}

void Button::addTouchUpInsideAction(std::function<void()> action)
{
    m_touchUpInsideActions.push_back(std::move(action));
}

void Button::touchBegan(Point)
{
    m_tracking = true;
    setHighlighted(true);
}

void Button::touchMoved(Point windowPoint)
{
    // The highlight follows the finger: it clears when the touch leaves the bounds and comes back
    // when the touch returns. Moves that are not tracked are ignored.
    if (m_tracking)
        setHighlighted(pointInside(convertFromWindow(windowPoint)));
}

void Button::touchEnded(Point windowPoint)
{
    if (!m_tracking)
        return;
    m_tracking = false;
    setHighlighted(false);
    if (!pointInside(convertFromWindow(windowPoint)))
        return;
    // An action may release the button (a screen that goes away); keep it alive meanwhile.
    auto self = shared_from_this();
    // The copy means an action that adds further actions cannot invalidate this loop's iterators.
    auto actions = m_touchUpInsideActions;
    for (const auto& action : actions)
        action();
}

void Button::touchCancelled()
{
    m_tracking = false;
    setHighlighted(false);
}

void Button::drawContent(cairo_t* cr) const
{
    if (auto image = backgroundImage(state()))
        image->draw(cr, bounds(), ContentMode::ScaleToFill);
}

void Button::layoutSubviews()
{
    // The title label covers the whole button again on every layout pass.
    m_titleLabel->setFrame({ 0, 0, width(), height() });
}

void Button::setHighlighted(bool highlighted)
{
    m_highlighted = highlighted;
    updateTitle();
}

void Button::updateTitle()
{
    ControlState current = state();
    m_titleLabel->setText(title(current));
    m_titleLabel->setTextColor(titleColor(current));
    // The constructor does not add the label, so the first change of title, colour or state adds
    // it, and later changes find it already in place.
    if (!m_titleLabel->superview())
        addSubview(m_titleLabel);
}

}
