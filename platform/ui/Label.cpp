/*
 * Holds a label's text settings and caches the TextLayout shaped from them at the label's current
 * size. Every setter that changes the shape, and every relayout, drops the cache, and textLayout()
 * rebuilds it when next asked.
 */
#include "platform/ui/Label.h"

#include "platform/ui/TextLayout.h"

namespace ui {

Label::Label()
{
    setUserInteractionEnabled(false);
}

Label::Label(const Rect& frame)
    : View(frame)
{
    setUserInteractionEnabled(false);
}

Label::~Label() = default;

void Label::setText(std::string text)
{
    m_text = std::move(text);
    m_layout.reset();
}

void Label::setFont(const Font& font)
{
    m_font = font;
    m_layout.reset();
}

void Label::setTextAlignment(TextAlignment alignment)
{
    m_alignment = alignment;
    m_layout.reset();
}

void Label::setNumberOfLines(int lines)
{
    m_numberOfLines = lines;
    m_layout.reset();
}

void Label::layoutSubviews()
{
    m_layout.reset();
}

const TextLayout& Label::textLayout() const
{
    if (!m_layout) {
        // Exactly one line is laid out as a single line. With 0 or more lines the text wraps, with
        // the line count and the height passed on as limits.
        LineMode mode = m_numberOfLines == 1 ? LineMode::SingleLine : LineMode::Wrapped;
        m_layout = std::make_unique<TextLayout>(m_text, m_font, mode, width(), m_alignment, m_numberOfLines, height());
    }
    return *m_layout;
}

void Label::drawContent(cairo_t* cr) const
{
    if (m_text.empty() || width() <= 0)
        return;
    const auto& layout = textLayout();
    // Colour is applied only here, so changing it keeps the cache. Centring example: a layout 20
    // high in a label 44 high is drawn at y = 12.
    layout.draw(cr, { 0, (height() - layout.size().height) / 2 }, m_textColor);
}

}
