#pragma once

#include "platform/ui/Color.h"

#include <cairo.h>

#include <filesystem>
#include <memory>

namespace ui {

// An image in memory that a view tree is drawn into, in device pixels.
class Surface {
public:
    Surface(int pixelWidth, int pixelHeight);

    int width() const;
    int height() const;
    cairo_surface_t* get() const { return m_surface.get(); }
    // The straight-alpha colour of one pixel; transparent outside the image.
    Color pixel(int x, int y) const;
    bool writePng(const std::filesystem::path& file) const;

private:
    struct Deleter {
        void operator()(cairo_surface_t* surface) const { cairo_surface_destroy(surface); }
    };
    std::unique_ptr<cairo_surface_t, Deleter> m_surface;
};

}
