/*
 * Builds a text context with fixed font options and warms it up on a background thread. The thread
 * makes the font map, creates the context, lays out a Latin and CJK sample in regular and then
 * bold, and stores the context in m_context. takeContext or the destructor joins the thread first,
 * so m_context is read only after the thread has finished writing it.
 */
#include "platform/ui/FontPreparation.h"

#include "platform/ui/FontConfiguration.h"

#include <pango/pangocairo.h>

#include <memory>

namespace ui {

namespace {

struct FontOptionsDeleter {
    void operator()(cairo_font_options_t* options) const { cairo_font_options_destroy(options); }
};

// Latin and CJK text in one weight: the font file is open and the shaper set up for both scripts
// by the time it returns.
void layOutSample(PangoContext* context, PangoWeight weight)
{
    GObjectPtr<PangoLayout> layout(pango_layout_new(context));
    pango_layout_set_font_description(layout.get(), makeFontDescription(weight, 14).get());
    pango_layout_set_text(layout.get(), "中国线路 0123 ABC", -1);
    // Asking for the extents forces the layout to be shaped, which loads the face and the shaper;
    // the extents themselves are thrown away.
    pango_layout_get_extents(layout.get(), nullptr, nullptr);
}

}

FontDescriptionPtr makeFontDescription(PangoWeight weight, double size)
{
    FontDescriptionPtr description(pango_font_description_new());
    pango_font_description_set_family_static(description.get(), fontFamily);
    pango_font_description_set_weight(description.get(), weight);
    // The absolute size is in Pango units, so 14 points becomes 14 * PANGO_SCALE.
    pango_font_description_set_absolute_size(description.get(), size * PANGO_SCALE);
    return description;
}

GObjectPtr<PangoFontMap> makeTextFontMap()
{
    useApplicationFontConfiguration();
    GObjectPtr<PangoFontMap> fontMap(pango_cairo_font_map_new());
    // At 72 dots per inch one point is one cairo unit, so sizes given in points come out at that
    // many units.
    pango_cairo_font_map_set_resolution(PANGO_CAIRO_FONT_MAP(fontMap.get()), 72);
    return fontMap;
}

GObjectPtr<PangoContext> makeTextContext(PangoFontMap* fontMap)
{
    GObjectPtr<PangoContext> made(pango_font_map_create_context(fontMap));
    std::unique_ptr<cairo_font_options_t, FontOptionsDeleter> options(cairo_font_options_create());
    cairo_font_options_set_hint_style(options.get(), CAIRO_HINT_STYLE_NONE);
    cairo_font_options_set_hint_metrics(options.get(), CAIRO_HINT_METRICS_OFF);
    cairo_font_options_set_antialias(options.get(), CAIRO_ANTIALIAS_GRAY);
    pango_cairo_context_set_font_options(made.get(), options.get());
    pango_context_set_round_glyph_positions(made.get(), FALSE);
    return made;
}

FontPreparation::FontPreparation(MakeFontMap makeFontMap)
    : m_thread([this, makeFontMap = std::move(makeFontMap)] {
        auto context = makeTextContext(makeFontMap().get());
        // One weight after the other: cairo opens FreeType faces on one library without a lock.
        for (auto weight : { PANGO_WEIGHT_NORMAL, PANGO_WEIGHT_BOLD })
            layOutSample(context.get(), weight);
        m_context = std::move(context);
    })
{
}

FontPreparation::~FontPreparation()
{
    if (m_thread.joinable())
        m_thread.join();
}

GObjectPtr<PangoContext> FontPreparation::takeContext()
{
    if (m_thread.joinable())
        m_thread.join();
    // Moving out leaves m_context null, so any later call returns null.
    return std::move(m_context);
}

}
