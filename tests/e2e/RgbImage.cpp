/*
 * Converts PNG files to and from flat 0xRRGGBB pixel lists with cairo, and counts the pixels that
 * differ between two such images. readPng flattens any transparency over white before copying the
 * pixels out. writePng copies them back into an RGB24 surface, and differingPixels compares them
 * channel by channel.
 */
#include "RgbImage.h"

#include <cairo.h>

#include <cstdlib>
#include <memory>

namespace e2e {

namespace {

struct SurfaceDeleter {
    void operator()(cairo_surface_t* surface) const { cairo_surface_destroy(surface); }
};
struct ContextDeleter {
    void operator()(cairo_t* context) const { cairo_destroy(context); }
};
using SurfacePtr = std::unique_ptr<cairo_surface_t, SurfaceDeleter>;

int channel(std::uint32_t pixel, int shift)
{
    return static_cast<int>((pixel >> shift) & 0xff);
}

}

std::optional<RgbImage> RgbImage::readPng(const std::filesystem::path& file)
{
    SurfacePtr png(cairo_image_surface_create_from_png(file.c_str()));
    // cairo reports a missing or unreadable file through the surface's status, so this check is
    // what turns it into nullopt. The deleter still destroys that surface.
    if (cairo_surface_status(png.get()) != CAIRO_STATUS_SUCCESS)
        return std::nullopt;
    RgbImage image { cairo_image_surface_get_width(png.get()), cairo_image_surface_get_height(png.get()), {} };
    // White is painted first and the PNG over it, so transparency is composed onto white: a fully
    // transparent pixel comes out as 0xFFFFFF.
    SurfacePtr flat(cairo_image_surface_create(CAIRO_FORMAT_RGB24, image.width, image.height));
    {
        // The context is scoped so that it is destroyed before the surface's memory is read below.
        std::unique_ptr<cairo_t, ContextDeleter> context(cairo_create(flat.get()));
        cairo_set_source_rgb(context.get(), 1, 1, 1);
        cairo_paint(context.get());
        cairo_set_source_surface(context.get(), png.get(), 0, 0);
        cairo_paint(context.get());
    }
    // The flush makes cairo's pending drawing land in memory before the raw data is read.
    cairo_surface_flush(flat.get());
    const unsigned char* data = cairo_image_surface_get_data(flat.get());
    int stride = cairo_image_surface_get_stride(flat.get());
    image.pixels.reserve(static_cast<std::size_t>(image.width) * image.height);
    for (int y = 0; y < image.height; ++y) {
        // Rows are stride bytes apart, which can exceed width times four, so each row starts from
        // the stride. The unused top byte of an RGB24 pixel is then masked off.
        auto* row = reinterpret_cast<const std::uint32_t*>(data + static_cast<std::ptrdiff_t>(y) * stride);
        for (int x = 0; x < image.width; ++x)
            image.pixels.push_back(row[x] & 0xffffff);
    }
    return image;
}

bool RgbImage::writePng(const std::filesystem::path& file) const
{
    SurfacePtr surface(cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height));
    cairo_surface_flush(surface.get());
    unsigned char* data = cairo_image_surface_get_data(surface.get());
    int stride = cairo_image_surface_get_stride(surface.get());
    // pixels must hold width times height values, row by row, read at y times width plus x.
    for (int y = 0; y < height; ++y) {
        auto* row = reinterpret_cast<std::uint32_t*>(data + static_cast<std::ptrdiff_t>(y) * stride);
        for (int x = 0; x < width; ++x)
            row[x] = pixels[static_cast<std::size_t>(y) * width + x];
    }
    // This tells cairo the memory was written directly, before it encodes the PNG.
    cairo_surface_mark_dirty(surface.get());
    return cairo_surface_write_to_png(surface.get(), file.c_str()) == CAIRO_STATUS_SUCCESS;
}

std::size_t differingPixels(const RgbImage& a, const RgbImage& b, int tolerance)
{
    // Different sizes count as all pixels differing. For example, 2x2 against 3x3 gives 9.
    if (a.width != b.width || a.height != b.height)
        return std::max(a.pixels.size(), b.pixels.size());
    std::size_t count = 0;
    for (std::size_t i = 0; i < a.pixels.size(); ++i) {
        // Shifts 0, 8 and 16 pick blue, green and red. The break counts a pixel once however many
        // channels differ. With tolerance 2, 0x102030 against 0x102034 differs by 4 in blue and is
        // counted.
        for (int shift : { 0, 8, 16 }) {
            if (std::abs(channel(a.pixels[i], shift) - channel(b.pixels[i], shift)) > tolerance) {
                ++count;
                break;
            }
        }
    }
    return count;
}

}
