#pragma once

#include "platform/ui/GObjectPtr.h"

#include <pango/pango.h>

#include <functional>
#include <memory>
#include <thread>

namespace ui {

// The one family every text is set in.
inline constexpr const char* fontFamily = "Noto Sans CJK SC";

struct FontDescriptionDeleter {
    void operator()(PangoFontDescription* description) const { pango_font_description_free(description); }
};
using FontDescriptionPtr = std::unique_ptr<PangoFontDescription, FontDescriptionDeleter>;

// The family in one weight at a size in points.
FontDescriptionPtr makeFontDescription(PangoWeight weight, double size);

// A font map whose sizes are in points (72 dots per inch).
GObjectPtr<PangoFontMap> makeTextFontMap();
// A context on fontMap whose metrics are unhinted and whose glyph positions are not rounded, so a
// layout is as wide at every drawing scale as it measures.
GObjectPtr<PangoContext> makeTextContext(PangoFontMap* fontMap);

// Sets a context up on a thread of its own: fontconfig's configuration, then both weights of the
// family (font files, shaper), so that the first layout finds them loaded. The
// context is handed over when the thread has ended, and from then on only the thread that took it
// uses it: PangoCairo's font maps and cairo's FreeType faces are not to be used from two threads
// at once.
class FontPreparation {
public:
    using MakeFontMap = std::function<GObjectPtr<PangoFontMap>()>;

    // makeFontMap runs on the thread too: a font map's first making waits for fontconfig.
    explicit FontPreparation(MakeFontMap makeFontMap = makeTextFontMap);
    ~FontPreparation();
    FontPreparation(const FontPreparation&) = delete;
    FontPreparation& operator=(const FontPreparation&) = delete;

    // Waits for the set-up to end and hands its context over; null after the first call.
    GObjectPtr<PangoContext> takeContext();

private:
    GObjectPtr<PangoContext> m_context;
    std::thread m_thread;
};

}
