#pragma once

namespace ui {

enum class FontWeight { Regular, Bold };

// The system font (the bundled Noto Sans CJK SC) at a size in points.
class Font {
public:
    Font() = default;
    static Font systemFont(double size) { return Font(size, FontWeight::Regular); }
    static Font boldSystemFont(double size) { return Font(size, FontWeight::Bold); }

    double size() const { return m_size; }
    FontWeight weight() const { return m_weight; }
    Font bold() const { return Font(m_size, FontWeight::Bold); }

    bool operator==(const Font&) const = default;

private:
    Font(double size, FontWeight weight)
        : m_size(size)
        , m_weight(weight)
    {
    }

    double m_size { 17 };
    FontWeight m_weight { FontWeight::Regular };
};

}
