/*
 * Gathers the non-empty texts of label and rich-text label views among the visible views, in
 * drawing order, and picks matches by scanning that list from the top down. findBeside first
 * narrows the list to the anchor's line.
 */
#include "sim/ScreenText.h"

#include "platform/ui/Label.h"
#include "platform/ui/RichTextLabel.h"
#include "platform/ui/Window.h"
#include "sim/VisibleViews.h"

#include <algorithm>

namespace sim {

namespace {

const std::string* shownText(const ui::View& view)
{
    if (auto* label = dynamic_cast<const ui::Label*>(&view))
        return &label->text();
    if (auto* richText = dynamic_cast<const ui::RichTextLabel*>(&view))
        return &richText->text();
    return nullptr;
}

// The topmost entry whose text equals `text`, else the topmost one that contains it.
std::optional<TextOnScreen> topmostShowing(const std::vector<TextOnScreen>& texts, std::string_view text)
{
    auto topmost = [&](auto matches) -> std::optional<TextOnScreen> {
        // Reverse iteration makes the first hit the last-drawn, topmost entry.
        auto found = std::find_if(texts.rbegin(), texts.rend(), matches);
        return found == texts.rend() ? std::nullopt : std::optional(*found);
    };
    // An exact match anywhere beats a partial match above it: with "Save" and "Save all" both
    // shown and "Save all" on top, looking for "Save" gives the "Save" view.
    if (auto equal = topmost([&](const TextOnScreen& entry) { return entry.text == text; }))
        return equal;
    return topmost([&](const TextOnScreen& entry) { return entry.text.find(text) != std::string::npos; });
}

bool onOneLine(const ui::Rect& a, const ui::Rect& b)
{
    // Vertical spans must overlap. Touching edges, where one rectangle's bottom equals the other's
    // y, do not count as one line.
    return a.y() < b.bottom() && b.y() < a.bottom();
}

}

std::vector<TextOnScreen> ScreenText::collect(const ui::Window& window)
{
    std::vector<TextOnScreen> texts;
    for (auto& [view, frame] : visibleViews(window)) {
        if (const std::string* text = shownText(*view); text && !text->empty())
            texts.push_back({ view, *text, frame });
    }
    return texts;
}

std::optional<TextOnScreen> ScreenText::find(const ui::Window& window, std::string_view text)
{
    return topmostShowing(collect(window), text);
}

std::optional<TextOnScreen> ScreenText::findBeside(const ui::Window& window, std::string_view text, std::string_view anchor)
{
    auto texts = collect(window);
    auto anchorText = topmostShowing(texts, anchor);
    if (!anchorText)
        return std::nullopt;
    // The anchor's own view is dropped so that a search text also found inside the anchor's text
    // yields another view on the line.
    std::erase_if(texts, [&](const TextOnScreen& entry) {
        return entry.view == anchorText->view || !onOneLine(entry.frame, anchorText->frame);
    });
    return topmostShowing(texts, text);
}

}
