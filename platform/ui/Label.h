#pragma once

#include "platform/ui/Font.h"
#include "platform/ui/TextAlignment.h"
#include "platform/ui/View.h"

#include <memory>
#include <string>

namespace ui {

class TextLayout;

// Text in one font and colour, centred vertically in the label. One line (the default) is
// never wrapped and is cut with an ellipsis at its end; more lines wrap at the width, and only
// those that fit the label's height show (at least one), the last shown ending in an ellipsis
// when lines are left out.
class Label : public View {
public:
    Label();
    explicit Label(const Rect& frame);
    ~Label() override;

    const std::string& text() const { return m_text; }
    void setText(std::string text);
    const Font& font() const { return m_font; }
    void setFont(const Font& font);
    const Color& textColor() const { return m_textColor; }
    void setTextColor(const Color& color) { m_textColor = color; }
    TextAlignment textAlignment() const { return m_alignment; }
    void setTextAlignment(TextAlignment alignment);
    // 0: as many lines as the text needs.
    int numberOfLines() const { return m_numberOfLines; }
    void setNumberOfLines(int lines);

    // The text as drawn at the label's current size.
    const TextLayout& textLayout() const;

    void drawContent(cairo_t* cr) const override;

protected:
    void layoutSubviews() override;

private:

    std::string m_text;
    Font m_font;
    Color m_textColor { Color::black() };
    TextAlignment m_alignment { TextAlignment::Left };
    int m_numberOfLines { 1 };
    // Shaping is the costly part of drawing text, so it is kept until the text changes.
    mutable std::unique_ptr<TextLayout> m_layout;
};

}
