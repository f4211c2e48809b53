/*
 * Builds a full-view overlay that holds a rounded box with either a spinner or a one-line label,
 * sized and centred by layoutBox(). The static helpers find the topmost overlay on a view that is
 * not already hiding. show() attaches the box's children the first time and fades in. hide() marks
 * the overlay as hiding at once and removes it from its parent when the fade completes.
 */
#include "platform/ui/ProgressOverlay.h"

#include "platform/ui/ActivityIndicatorView.h"
#include "platform/ui/Label.h"
#include "platform/ui/TextMeasurement.h"

#include <algorithm>

namespace ui {

namespace {

constexpr double indicatorSize = 37;
constexpr double defaultCornerRadius = 5;
constexpr double defaultFontSize = 16;

}

ProgressOverlay::ProgressOverlay(const Rect& frame)
    : View(frame)
    , m_box(std::make_shared<View>())
    , m_indicator(std::make_shared<ActivityIndicatorView>(Rect { 0, 0, indicatorSize, indicatorSize }))
    , m_label(std::make_shared<Label>())
{
    m_box->setBackgroundColor(Color::white(0.9, 0.95));
    // Rounded corners that also clip the spinner and label to the box.
    m_box->layer().setCornerRadius(defaultCornerRadius);
    m_box->layer().setMasksToBounds(true);
    m_label->setFont(Font::boldSystemFont(defaultFontSize));
    m_label->setTextAlignment(TextAlignment::Center);
    m_label->setTextColor(Color::white(0.2, 1));
    // Busy mode is the default, so the label starts hidden.
    m_label->setHidden(true);
    // Lays the box out at once, so a new overlay is centred before any layout pass.
    layoutBox();
}

ProgressOverlay::~ProgressOverlay() = default;

std::shared_ptr<ProgressOverlay> ProgressOverlay::overlayForView(const View& view)
{
    const auto& subviews = view.subviews();
    // Searched from the last subview, which is drawn on top, so the newest overlay is found first.
    // Overlays already hiding are skipped, so a second hide reaches the next one down.
    for (auto child = subviews.rbegin(); child != subviews.rend(); ++child) {
        auto overlay = std::dynamic_pointer_cast<ProgressOverlay>(*child);
        if (overlay && !overlay->m_hiding)
            return overlay;
    }
    return nullptr;
}

bool ProgressOverlay::hideOverlayForView(const View& view, Animated animated)
{
    auto overlay = overlayForView(view);
    if (!overlay)
        return false;
    overlay->hide(animated);
    return true;
}

void ProgressOverlay::setMode(ProgressOverlayMode mode)
{
    m_mode = mode;
    layoutBox();
}

void ProgressOverlay::setText(std::string text)
{
    m_label->setText(std::move(text));
    layoutBox();
}

const Color& ProgressOverlay::boxColor() const
{
    return m_box->backgroundColor();
}

void ProgressOverlay::setBoxColor(const Color& color)
{
    m_box->setBackgroundColor(color);
}

double ProgressOverlay::cornerRadius() const
{
    return m_box->layer().cornerRadius();
}

void ProgressOverlay::show(Animated)
{
    // Clearing the mark lets overlayForView() find this overlay again.
    m_hiding = false;
    // The children are attached only once, on the first show.
    if (!m_box->superview()) {
        addSubview(m_box);
        m_box->addSubview(m_indicator);
        m_box->addSubview(m_label);
    }
    View::animate(0.3, [this] { setAlpha(1); });
}

void ProgressOverlay::hide(Animated)
{
    m_hiding = true;
    // Weak, so the completion does nothing if the overlay is gone by then.
    std::weak_ptr<View> weak = weak_from_this();
    View::animate(0.3, [this] { setAlpha(0); }, [weak](bool) {
        if (auto overlay = weak.lock())
            overlay->removeFromSuperview();
    });
}

// The overlay is the last stop for every touch on it.
void ProgressOverlay::touchBegan(Point)
{
}

void ProgressOverlay::touchMoved(Point)
{
}

void ProgressOverlay::touchEnded(Point)
{
}

void ProgressOverlay::touchCancelled()
{
}

void ProgressOverlay::layoutSubviews()
{
    layoutBox();
}

void ProgressOverlay::layoutBox()
{
    // Busy mode uses a 37-point spinner. Text mode uses the measured text, capped at the overlay's
    // width less four margins. For example, text 400 wide on a 320-wide overlay with margin 20 is
    // capped at 240, giving a box 280 wide at x = 20.
    bool text = m_mode == ProgressOverlayMode::Text;
    m_indicator->setHidden(text);
    m_label->setHidden(!text);
    Size content { indicatorSize, indicatorSize };
    if (text) {
        Size measured = sizeWithAttributes(m_label->text(), m_label->font());
        // A message wider than the overlay is cut at the end of its line.
        content = { std::min(measured.width, std::max(0.0, width() - 4 * m_margin)), measured.height };
    }
    Size box { content.width + 2 * m_margin, content.height + 2 * m_margin };
    m_box->setFrame({ (width() - box.width) / 2, (height() - box.height) / 2, box.width, box.height });
    // Both children sit one margin inside the box; only the visible one set the box's size.
    m_indicator->setFrame({ m_margin, m_margin, indicatorSize, indicatorSize });
    m_label->setFrame({ m_margin, m_margin, content.width, content.height });
}

}
