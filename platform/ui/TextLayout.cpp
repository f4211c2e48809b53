#include "platform/ui/TextLayout.h"

#include "platform/ui/FontPreparation.h"
#include "platform/ui/LaidOutText.h"

#include <pango/pangocairo.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <mutex>
#include <string>

namespace ui {

namespace {

std::once_flag preparationStarted;
std::unique_ptr<FontPreparation> preparation;

// One font map and one context for the whole process. Only the main thread lays out text; a
// preparation started by prepareInBackground() hands the context over before any use.
PangoContext* sharedContext()
{
    static GObjectPtr<PangoContext> context = [] {
        // From here on a preparation comes too late, and one already started is waited for.
        std::call_once(preparationStarted, [] {});
        return preparation ? preparation->takeContext() : makeTextContext(makeTextFontMap().get());
    }();
    return context.get();
}

PangoAlignment pangoAlignment(TextAlignment alignment)
{
    switch (alignment) {
    case TextAlignment::Left:
        return PANGO_ALIGN_LEFT;
    case TextAlignment::Center:
        return PANGO_ALIGN_CENTER;
    case TextAlignment::Right:
        return PANGO_ALIGN_RIGHT;
    }
    return PANGO_ALIGN_LEFT;
}

// How many lines of a wrapped layout show: at most maxLines (0: no limit) and those that fit
// within height (<= 0: no limit), but at least one.
int shownLineCount(PangoLayout* layout, int maxLines, double height)
{
    int count = pango_layout_get_line_count(layout);
    int shown = maxLines > 0 ? std::min(count, maxLines) : count;
    if (height <= 0)
        return shown;
    // Rounded up so that a height taken from the layout's own measurement shows every line.
    int pangoHeight = static_cast<int>(std::ceil(height * PANGO_SCALE));
    PangoLayoutIter* lines = pango_layout_get_iter(layout);
    int fitting = 1;
    while (fitting < shown && pango_layout_iter_next_line(lines)) {
        PangoRectangle logical;
        pango_layout_iter_get_line_extents(lines, nullptr, &logical);
        if (logical.y + logical.height > pangoHeight)
            break;
        ++fitting;
    }
    pango_layout_iter_free(lines);
    return fitting;
}

guint16 colorChannel(double value)
{
    return static_cast<guint16>(std::lround(value * 65535));
}

}

void TextLayout::prepareInBackground()
{
    std::call_once(preparationStarted, [] { preparation = std::make_unique<FontPreparation>(); });
}

void TextLayout::finishPreparation()
{
    sharedContext();
}

TextLayout::TextLayout(std::string_view text, const Font& font, LineMode mode, double width,
    TextAlignment alignment, int maxLines, double height)
    : m_layout(pango_layout_new(sharedContext()))
{
    auto weight = font.weight() == FontWeight::Bold ? PANGO_WEIGHT_BOLD : PANGO_WEIGHT_NORMAL;
    pango_layout_set_font_description(m_layout.get(), makeFontDescription(weight, font.size()).get());
    std::string_view kept = laidOutPrefix(text);
    m_keptBytes = kept.size();
    std::string laidOut(kept);
    if (kept.size() < text.size())
        laidOut += cutMark;
    m_laidOutBytes = laidOut.size();
    pango_layout_set_text(m_layout.get(), laidOut.data(), static_cast<int>(laidOut.size()));
    pango_layout_set_alignment(m_layout.get(), pangoAlignment(alignment));

    // Rounded up so that a width taken from the layout's own measurement never cuts it.
    int pangoWidth = width > 0 ? static_cast<int>(std::ceil(width * PANGO_SCALE)) : -1;
    if (mode == LineMode::SingleLine) {
        pango_layout_set_single_paragraph_mode(m_layout.get(), TRUE);
        if (pangoWidth > 0) {
            pango_layout_set_width(m_layout.get(), pangoWidth);
            pango_layout_set_ellipsize(m_layout.get(), PANGO_ELLIPSIZE_END);
        }
        return;
    }
    pango_layout_set_width(m_layout.get(), pangoWidth);
    pango_layout_set_wrap(m_layout.get(), PANGO_WRAP_WORD_CHAR);
    keepShownLines(maxLines, height);
}

void TextLayout::keepShownLines(int maxLines, double height)
{
    int shown = shownLineCount(m_layout.get(), maxLines, height);
    if (pango_layout_get_line_count(m_layout.get()) <= shown)
        return;
    std::string kept(text().substr(0, static_cast<std::size_t>(pango_layout_get_line_readonly(m_layout.get(), shown)->start_index)));
    // The mark follows the last shown line's own text, not the space or break after it.
    while (!kept.empty() && std::string_view(" \t\r\n").find(kept.back()) != std::string_view::npos)
        kept.pop_back();
    for (;;) {
        std::string laidOut = kept + std::string(cutMark);
        pango_layout_set_text(m_layout.get(), laidOut.data(), static_cast<int>(laidOut.size()));
        if (pango_layout_get_line_count(m_layout.get()) <= shown || kept.empty())
            break;
        // The mark went onto a line of its own: the last shown line gives up a character.
        kept.resize(static_cast<std::size_t>(g_utf8_find_prev_char(kept.data(), kept.data() + kept.size()) - kept.data()));
    }
    m_keptBytes = std::min(m_keptBytes, kept.size());
    m_laidOutBytes = kept.size() + cutMark.size();
}

std::string_view TextLayout::text() const
{
    return { pango_layout_get_text(m_layout.get()), m_laidOutBytes };
}

Size TextLayout::size() const
{
    PangoRectangle logical;
    pango_layout_get_extents(m_layout.get(), nullptr, &logical);
    return { static_cast<double>(logical.width) / PANGO_SCALE, static_cast<double>(logical.height) / PANGO_SCALE };
}

void TextLayout::draw(cairo_t* cr, Point origin, const Color& color) const
{
    cairo_save(cr);
    cairo_set_source_rgba(cr, color.red, color.green, color.blue, color.alpha);
    cairo_move_to(cr, origin.x, origin.y);
    pango_cairo_show_layout(cr, m_layout.get());
    cairo_restore(cr);
}

void TextLayout::setColor(std::size_t start, std::size_t end, const Color& color)
{
    PangoAttrList* list = pango_layout_get_attributes(m_layout.get());
    bool made = list == nullptr;
    if (made)
        list = pango_attr_list_new();
    start = laidOutIndex(start);
    end = laidOutIndex(end);
    PangoAttribute* foreground = pango_attr_foreground_new(colorChannel(color.red), colorChannel(color.green), colorChannel(color.blue));
    foreground->start_index = static_cast<guint>(start);
    foreground->end_index = static_cast<guint>(end);
    pango_attr_list_change(list, foreground);
    PangoAttribute* alpha = pango_attr_foreground_alpha_new(colorChannel(color.alpha));
    alpha->start_index = static_cast<guint>(start);
    alpha->end_index = static_cast<guint>(end);
    pango_attr_list_change(list, alpha);
    pango_layout_set_attributes(m_layout.get(), list);
    if (made)
        pango_attr_list_unref(list);
}

std::optional<std::size_t> TextLayout::byteIndexAt(Point point) const
{
    int index = 0;
    int trailing = 0;
    bool inside = pango_layout_xy_to_index(m_layout.get(), static_cast<int>(point.x * PANGO_SCALE),
        static_cast<int>(point.y * PANGO_SCALE), &index, &trailing);
    if (!inside)
        return std::nullopt;
    return std::min(static_cast<std::size_t>(index), m_keptBytes);
}

std::size_t TextLayout::laidOutIndex(std::size_t index) const
{
    return index <= m_keptBytes ? index : m_laidOutBytes;
}

}
