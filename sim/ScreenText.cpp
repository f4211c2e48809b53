#include "sim/ScreenText.h"

#include "platform/ui/Label.h"
#include "platform/ui/RichTextLabel.h"
#include "platform/ui/Window.h"

#include <algorithm>

namespace sim {

namespace {

// The renderer draws nothing more transparent than this.
constexpr double minimumVisibleAlpha = 0.01;

std::optional<ui::Rect> intersection(const ui::Rect& a, const ui::Rect& b)
{
    double left = std::max(a.x(), b.x());
    double top = std::max(a.y(), b.y());
    double right = std::min(a.right(), b.right());
    double bottom = std::min(a.bottom(), b.bottom());
    if (right <= left || bottom <= top)
        return std::nullopt;
    return ui::Rect(left, top, right - left, bottom - top);
}

const std::string* shownText(const ui::View& view)
{
    if (auto* label = dynamic_cast<const ui::Label*>(&view))
        return &label->text();
    if (auto* richText = dynamic_cast<const ui::RichTextLabel*>(&view))
        return &richText->text();
    return nullptr;
}

void collectFrom(const std::shared_ptr<ui::View>& view, const ui::Rect& clip, std::vector<TextOnScreen>& texts)
{
    if (view->isHidden() || view->alpha() < minimumVisibleAlpha)
        return;
    ui::Rect frame { view->convertToWindow(view->bounds().origin), view->frame().size };
    auto visible = intersection(frame, clip);
    if (visible) {
        if (const std::string* text = shownText(*view); text && !text->empty())
            texts.push_back({ view, *text, frame });
    }
    // A view that does not clip may show subviews beyond its own bounds.
    if (view->layer().masksToBounds() && !visible)
        return;
    const ui::Rect& childClip = view->layer().masksToBounds() ? *visible : clip;
    for (const auto& child : view->subviews())
        collectFrom(child, childClip, texts);
}

}

std::vector<TextOnScreen> ScreenText::collect(const ui::Window& window)
{
    std::vector<TextOnScreen> texts;
    if (window.isHidden() || window.alpha() < minimumVisibleAlpha)
        return texts;
    for (const auto& child : window.subviews())
        collectFrom(child, window.bounds(), texts);
    return texts;
}

std::optional<TextOnScreen> ScreenText::find(const ui::Window& window, std::string_view text)
{
    auto texts = collect(window);
    auto topmost = [&](auto matches) -> std::optional<TextOnScreen> {
        auto found = std::find_if(texts.rbegin(), texts.rend(), matches);
        return found == texts.rend() ? std::nullopt : std::optional(*found);
    };
    if (auto equal = topmost([&](const TextOnScreen& entry) { return entry.text == text; }))
        return equal;
    return topmost([&](const TextOnScreen& entry) { return entry.text.find(text) != std::string::npos; });
}

}
