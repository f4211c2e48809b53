/*
 * Shows one line of text through a cached TextLayout. Callers index the text in UTF-16 units,
 * while the layout works in UTF-8 bytes, so indexes are converted both ways through the table of
 * unit boundaries. Each setter and each relayout drop the cached layout, and the next draw or hit
 * test rebuilds it.
 */
#include "platform/ui/RichTextLabel.h"

#include "platform/ui/TextLayout.h"

namespace ui {

namespace {

// Reads the byte count from the lead byte's high bits: 0xC3, which starts a two-byte character,
// gives 2.
std::size_t utf8SequenceLength(unsigned char lead)
{
    if (lead < 0x80)
        return 1;
    if ((lead >> 5) == 0x6)
        return 2;
    if ((lead >> 4) == 0xE)
        return 3;
    return 4;
}

// Byte offset in the UTF-8 text of each UTF-16 unit boundary, with the text's end last.
std::vector<std::size_t> utf16Boundaries(const std::string& text)
{
    // For one ASCII letter followed by a four-byte character this gives 0, 1, 1, 5, because units
    // 1 and 2 both start at byte 1.
    std::vector<std::size_t> boundaries;
    for (std::size_t byte = 0; byte < text.size();) {
        std::size_t length = utf8SequenceLength(static_cast<unsigned char>(text[byte]));
        boundaries.push_back(byte);
        // Characters beyond the basic plane take two UTF-16 units.
        if (length == 4)
            boundaries.push_back(byte);
        byte += length;
    }
    boundaries.push_back(text.size());
    return boundaries;
}

}

RichTextLabel::RichTextLabel() = default;

RichTextLabel::RichTextLabel(const Rect& frame)
    : View(frame)
{
}

RichTextLabel::~RichTextLabel() = default;

void RichTextLabel::setText(std::string text, const Color& color)
{
    m_text = std::move(text);
    m_baseColor = color;
    // The ranges index the old text, so they are dropped with it.
    m_ranges.clear();
    m_layout.reset();
}

void RichTextLabel::setColor(const Color& color, std::size_t location, std::size_t length)
{
    m_ranges.push_back({ color, location, length });
    m_layout.reset();
}

void RichTextLabel::setFont(const Font& font)
{
    m_font = font;
    m_layout.reset();
}

void RichTextLabel::setTextAlignment(TextAlignment alignment)
{
    m_alignment = alignment;
    m_layout.reset();
}

std::size_t RichTextLabel::characterIndexAt(Point point) const
{
    if (m_text.empty())
        return noCharacter;
    Point origin = layoutOrigin();
    auto byte = textLayout().byteIndexAt({ point.x - origin.x, point.y - origin.y });
    if (!byte)
        return noCharacter;
    // The first unit at the hit byte wins, so a tap on a four-byte character reports that
    // character's first unit.
    auto boundaries = utf16Boundaries(m_text);
    for (std::size_t unit = 0; unit + 1 < boundaries.size(); ++unit) {
        if (boundaries[unit] == *byte)
            return unit;
    }
    return noCharacter;
}

void RichTextLabel::touchBegan(Point)
{
    m_touching = true;
}

void RichTextLabel::touchEnded(Point windowPoint)
{
    if (!m_touching)
        return;
    m_touching = false;
    Point point = convertFromWindow(windowPoint);
    if (m_tapHandler && pointInside(point))
        m_tapHandler(characterIndexAt(point));
}

void RichTextLabel::drawContent(cairo_t* cr) const
{
    if (!m_text.empty())
        textLayout().draw(cr, layoutOrigin(), m_baseColor);
}

void RichTextLabel::layoutSubviews()
{
    m_layout.reset();
}

const TextLayout& RichTextLabel::textLayout() const
{
    if (m_layout)
        return *m_layout;
    // The layout is built at the label's current width, which is why a relayout drops it.
    m_layout = std::make_unique<TextLayout>(m_text, m_font, LineMode::SingleLine, width(), m_alignment);
    auto boundaries = utf16Boundaries(m_text);
    std::size_t units = boundaries.size() - 1;
    // Ranges that start past the end are skipped and long ones stop at the end. With boundaries 0,
    // 1, 1, 5, 6, location 1 and length 2 colour bytes 1 to 5.
    for (const auto& range : m_ranges) {
        if (range.location >= units)
            continue;
        std::size_t end = std::min(units, range.location + range.length);
        m_layout->setColor(boundaries[range.location], boundaries[end], range.color);
    }
    return *m_layout;
}

Point RichTextLabel::layoutOrigin() const
{
    // Centres the line vertically: a 20-point line in a 44-point label starts at y 12.
    return { 0, (height() - textLayout().size().height) / 2 };
}

}
