#pragma once

#include "platform/ui/Color.h"
#include "platform/ui/Font.h"
#include "platform/ui/GObjectPtr.h"
#include "platform/ui/Geometry.h"
#include "platform/ui/TextAlignment.h"

#include <cairo.h>
#include <pango/pango.h>

#include <optional>
#include <string_view>

namespace ui {

// How a text is broken into lines: a single line that is never wrapped (cut with an ellipsis
// at its end when it is wider than the width), or lines wrapped at the width.
enum class LineMode { SingleLine, Wrapped };

// One text shaped with Pango in a shared context whose metrics are unhinted and whose glyph
// positions are not rounded, so a layout is as wide at every drawing scale as it measures.
// Only the start of a text that a label can show is laid out (laidOutPrefix), followed by
// cutMark when the text goes on, so no text costs more than that start, whatever it holds.
class TextLayout {
public:
    // width <= 0 means no width: the text is laid out at its natural size. A wrapped text
    // shows at most maxLines (0: no limit) and only the lines that fit within height (<= 0: no
    // limit), but at least one; the last line shown ends with cutMark when lines are left out.
    TextLayout(std::string_view text, const Font& font, LineMode mode, double width = 0,
        TextAlignment alignment = TextAlignment::Left, int maxLines = 0, double height = 0);

    // Sets up the fonts on another thread, so that work overlaps what the process does before
    // its first text (a launch's network wait); the first layout waits for what is left of it.
    // Without it, the first layout sets the fonts up itself.
    static void prepareInBackground();
    // Waits for what is left of that set-up. Whatever draws text by other means (a picture with
    // text in it) calls it first: cairo's FreeType faces must not be opened on two threads at
    // once.
    static void finishPreparation();

    // What is laid out: the text's start, and cutMark when the text was cut.
    std::string_view text() const;
    // The logical size in points.
    Size size() const;
    // Draws with its top-left corner at origin; ranges coloured by setColor keep their colour.
    void draw(cairo_t* cr, Point origin, const Color& color) const;
    // Colours the bytes [start, end) of the UTF-8 text given to the constructor. Bytes past
    // the cut are the mark's: a range reaching past it colours the mark, one wholly past it
    // nothing.
    void setColor(std::size_t start, std::size_t end, const Color& color);
    // The byte index in the text given to the constructor of the character under a point
    // given relative to the layout's top-left corner, or nothing when the point lies on no
    // character. The mark stands for the first byte cut.
    std::optional<std::size_t> byteIndexAt(Point point) const;

private:
    // Leaves out the wrapped lines that do not show.
    void keepShownLines(int maxLines, double height);
    // Where a byte index of the given text lies in what is laid out.
    std::size_t laidOutIndex(std::size_t index) const;

    GObjectPtr<PangoLayout> m_layout;
    // The bytes of the given text that are laid out, and of what is laid out with the mark.
    std::size_t m_keptBytes {};
    std::size_t m_laidOutBytes {};
};

}
