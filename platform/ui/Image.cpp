/*
 * Loads SVG pictures by name, parses them with librsvg only when first needed, and draws them
 * through cairo from rasters kept per pixel size. named() keeps process-wide maps of loaded and
 * missing names, so each file is read at most once. parse() runs once, gives up the kept text, and
 * records the handle and intrinsic size. draw() turns the target into device pixels and asks
 * rasterAt() for a surface of that size, which is rendered only the first time and then scaled
 * onto the target.
 */
#include "platform/ui/Image.h"

#include "platform/foundation/AtomicFile.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/Settings.h"
#include "platform/ui/SvgLibrary.h"

#include <algorithm>
#include <cmath>
#include <set>

namespace ui {

namespace {

struct ErrorDeleter {
    void operator()(GError* error) const { g_error_free(error); }
};

struct ContextDeleter {
    void operator()(cairo_t* cr) const { cairo_destroy(cr); }
};

// The size in pixels when librsvg reports one, else the view box's size, else an empty size, which
// parse() treats as no picture.
Size intrinsicSize(const SvgLibrary& rsvg, RsvgHandle* handle)
{
    double width = 0;
    double height = 0;
    if (rsvg.intrinsicSizeInPixels(handle, &width, &height))
        return { width, height };
    gboolean hasViewBox = FALSE;
    RsvgRectangle viewBox {};
    rsvg.intrinsicDimensions(handle, nullptr, nullptr, nullptr, nullptr, &hasViewBox, &viewBox);
    if (hasViewBox)
        return { viewBox.width, viewBox.height };
    return {};
}

}

std::shared_ptr<Image> Image::named(const std::string& name)
{
    // Static, so loaded pictures live as long as the process and every caller of one name shares
    // the same Image.
    static std::map<std::string, std::shared_ptr<Image>> loaded;
    static std::set<std::string> missing;
    if (name.empty())
        return nullptr;
    if (auto found = loaded.find(name); found != loaded.end())
        return found->second;
    // A name that failed once is not read again, so it is logged only the first time.
    if (missing.contains(name))
        return nullptr;
    auto svg = foundation::readWholeFile(foundation::resourcesDirectory() / "images" / (name + ".svg"));
    if (!svg) {
        missing.insert(name);
        foundation::systemLog("image asset missing or unreadable: " + name);
        return nullptr;
    }
    return loaded.emplace(name, std::make_shared<Image>(name, std::move(*svg))).first->second;
}

Image::Image(std::string name, std::string svg)
    : m_name(std::move(name))
    , m_svg(std::move(svg))
{
}

Image::~Image() = default;

Size Image::size() const
{
    parse();
    return m_size;
}

bool Image::parse() const
{
    if (m_parsed)
        return m_handle != nullptr;
    // Set before any early return, so a file that is no picture is tried and logged once; later
    // calls answer from m_handle.
    m_parsed = true;
    // The text is needed only to create the handle, so emptying it frees the memory whatever the
    // outcome.
    std::string svg = std::exchange(m_svg, {});
    // A missing library is logged once, for every picture, where it is opened.
    const SvgLibrary* rsvg = SvgLibrary::shared();
    if (!rsvg)
        return false;
    GError* rawError = nullptr;
    GObjectPtr<RsvgHandle> handle(rsvg->newFromData(reinterpret_cast<const guint8*>(svg.data()), svg.size(), &rawError));
    std::unique_ptr<GError, ErrorDeleter> error(rawError);
    Size size = handle ? intrinsicSize(*rsvg, handle.get()) : Size {};
    // A zero size would divide by zero in draw() and rasterAt(), so it counts as no picture.
    if (size.width <= 0 || size.height <= 0) {
        foundation::systemLog("image asset could not be drawn: " + m_name);
        return false;
    }
    m_handle = std::move(handle);
    m_size = size;
    return true;
}

void Image::draw(cairo_t* cr, const Rect& target, ContentMode mode) const
{
    if (!parse())
        return;
    Rect destination = target;
    if (mode == ContentMode::AspectFill) {
        // The larger ratio covers the target and overflows on one axis. For example, a 100x50
        // picture in a 40x40 target gives max(0.4, 0.8) = 0.8, so it is drawn 80x40, centred and
        // reaching 20 past each side.
        double scale = std::max(target.width() / m_size.width, target.height() / m_size.height);
        Size scaled { m_size.width * scale, m_size.height * scale };
        destination = { target.centerX() - scaled.width / 2, target.centerY() - scaled.height / 2, scaled.width, scaled.height };
    }
    double pixelWidth = destination.width();
    double pixelHeight = destination.height();
    // Converts to device pixels so the raster matches the screen's scale: at scale 2, a 30x20
    // destination becomes 60x40.
    cairo_user_to_device_distance(cr, &pixelWidth, &pixelHeight);
    // Rounded and kept to at least one pixel so the scale below never divides by zero; fabs covers
    // a mirrored transform.
    int width = std::max(1, static_cast<int>(std::lround(std::fabs(pixelWidth))));
    int height = std::max(1, static_cast<int>(std::lround(std::fabs(pixelHeight))));
    cairo_surface_t* raster = rasterAt(width, height);
    if (!raster)
        return;
    cairo_save(cr);
    cairo_translate(cr, destination.x(), destination.y());
    // Maps the raster's whole pixels back onto the destination, undoing the rounding above.
    cairo_scale(cr, destination.width() / width, destination.height() / height);
    cairo_set_source_surface(cr, raster, 0, 0);
    cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_GOOD);
    cairo_paint(cr);
    cairo_restore(cr);
}

// Each pixel size is rendered once and kept for the picture's lifetime. A failed render is not
// stored, so it is tried again on the next draw at that size.
cairo_surface_t* Image::rasterAt(int pixelWidth, int pixelHeight) const
{
    auto key = std::make_pair(pixelWidth, pixelHeight);
    if (auto found = m_rasters.find(key); found != m_rasters.end())
        return found->second.get();
    SurfacePtr surface(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, pixelWidth, pixelHeight));
    std::unique_ptr<cairo_t, ContextDeleter> cr(cairo_create(surface.get()));
    // Stretch the picture's own viewport to the raster, whatever aspect the file asks for.
    cairo_scale(cr.get(), pixelWidth / m_size.width, pixelHeight / m_size.height);
    RsvgRectangle viewport { 0, 0, m_size.width, m_size.height };
    GError* rawError = nullptr;
    bool drawn = SvgLibrary::shared()->renderDocument(m_handle.get(), cr.get(), &viewport, &rawError);
    std::unique_ptr<GError, ErrorDeleter> error(rawError);
    if (!drawn) {
        foundation::systemLog("image asset could not be drawn: " + m_name);
        return nullptr;
    }
    // Finishes cairo's pending drawing before the surface is used as a source.
    cairo_surface_flush(surface.get());
    return m_rasters.emplace(key, std::move(surface)).first->second.get();
}

}
