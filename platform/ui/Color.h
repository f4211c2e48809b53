#pragma once

#include <stdexcept>
#include <string_view>

namespace ui {

// An sRGB colour with straight (not premultiplied) alpha, every part in 0...1.
struct Color {
    double red { 0 };
    double green { 0 };
    double blue { 0 };
    double alpha { 0 };

    // An opaque colour from "#RRGGBB". Only literal texts are used, so a malformed one stops
    // the build instead of drawing a wrong colour.
    static consteval Color hex(std::string_view text)
    {
        if (text.size() != 7 || text[0] != '#')
            throw std::invalid_argument("colour must read #RRGGBB");
        return { channel(text, 1), channel(text, 3), channel(text, 5), 1 };
    }
    static constexpr Color white(double level, double alpha) { return { level, level, level, alpha }; }
    static constexpr Color rgba(double red, double green, double blue, double alpha) { return { red, green, blue, alpha }; }
    static constexpr Color white() { return { 1, 1, 1, 1 }; }
    static constexpr Color black() { return { 0, 0, 0, 1 }; }
    static constexpr Color clear() { return {}; }

    constexpr bool isClear() const { return alpha <= 0; }

    bool operator==(const Color&) const = default;

private:
    static constexpr double channel(std::string_view text, std::size_t at)
    {
        return (digit(text[at]) * 16 + digit(text[at + 1])) / 255.0;
    }
    static constexpr int digit(char c)
    {
        if (c >= '0' && c <= '9')
            return c - '0';
        if (c >= 'a' && c <= 'f')
            return c - 'a' + 10;
        if (c >= 'A' && c <= 'F')
            return c - 'A' + 10;
        throw std::invalid_argument("colour must read #RRGGBB");
    }
};

}
