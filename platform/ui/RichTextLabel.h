#pragma once

#include "platform/ui/Font.h"
#include "platform/ui/TextAlignment.h"
#include "platform/ui/View.h"

#include <cstddef>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <vector>

namespace ui {

class TextLayout;

// One line of text in one font and alignment whose characters may have their own colours,
// and which reports taps with the index of the tapped character.
class RichTextLabel : public View {
public:
    // Indexes count UTF-16 code units, as the ranges do.
    using TapHandler = std::function<void(std::size_t characterIndex)>;
    // The index reported for a tap on no character.
    static constexpr std::size_t noCharacter = std::numeric_limits<std::size_t>::max();

    RichTextLabel();
    explicit RichTextLabel(const Rect& frame);
    ~RichTextLabel() override;

    const std::string& text() const { return m_text; }
    // Sets the text in one colour, dropping earlier ranges.
    void setText(std::string text, const Color& color);
    // Colours `length` UTF-16 units from `location`.
    void setColor(const Color& color, std::size_t location, std::size_t length);
    const Font& font() const { return m_font; }
    void setFont(const Font& font);
    TextAlignment textAlignment() const { return m_alignment; }
    void setTextAlignment(TextAlignment alignment);
    void setTapHandler(TapHandler handler) { m_tapHandler = std::move(handler); }

    // The UTF-16 index of the character under a point in the label's coordinates.
    std::size_t characterIndexAt(Point point) const;

    void touchBegan(Point windowPoint) override;
    void touchEnded(Point windowPoint) override;
    void drawContent(cairo_t* cr) const override;

protected:
    void layoutSubviews() override;

private:
    struct ColorRange {
        Color color;
        std::size_t location;
        std::size_t length;
    };

    const TextLayout& textLayout() const;
    Point layoutOrigin() const;

    std::string m_text;
    Color m_baseColor { Color::black() };
    std::vector<ColorRange> m_ranges;
    Font m_font;
    TextAlignment m_alignment { TextAlignment::Left };
    TapHandler m_tapHandler;
    bool m_touching { false };
    mutable std::unique_ptr<TextLayout> m_layout;
};

}
