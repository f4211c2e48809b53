/*
 * Wraps a Cairo ARGB32 image surface and reads single pixels back from its memory.
 */
#include "platform/ui/Surface.h"

#include <cstdint>
#include <cstring>

namespace ui {

Surface::Surface(int pixelWidth, int pixelHeight)
    : m_surface(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, pixelWidth, pixelHeight))
{
}

int Surface::width() const
{
    return cairo_image_surface_get_width(m_surface.get());
}

int Surface::height() const
{
    return cairo_image_surface_get_height(m_surface.get());
}

Color Surface::pixel(int x, int y) const
{
    if (x < 0 || y < 0 || x >= width() || y >= height())
        return Color::clear();
    // Drawing still pending must reach memory before the bytes are read.
    cairo_surface_flush(m_surface.get());
    const unsigned char* row = cairo_image_surface_get_data(m_surface.get()) + y * cairo_image_surface_get_stride(m_surface.get());
    std::uint32_t argb = 0;
    // Each pixel is one native-endian 32-bit word with alpha in the top byte, so it is read as a
    // whole word.
    std::memcpy(&argb, row + x * 4, sizeof argb);
    double alpha = ((argb >> 24) & 0xFF) / 255.0;
    // The channels are stored premultiplied, and dividing by alpha undoes that. For example, a
    // stored red of 64 at alpha 128 gives about 0.5. Zero alpha returns early, before any
    // division.
    if (alpha == 0)
        return Color::clear();
    auto channel = [&](int shift) { return ((argb >> shift) & 0xFF) / 255.0 / alpha; };
    return Color::rgba(channel(16), channel(8), channel(0), alpha);
}

bool Surface::writePng(const std::filesystem::path& file) const
{
    return cairo_surface_write_to_png(m_surface.get(), file.c_str()) == CAIRO_STATUS_SUCCESS;
}

}
