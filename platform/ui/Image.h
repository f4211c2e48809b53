#pragma once

#include "platform/ui/ContentMode.h"
#include "platform/ui/GObjectPtr.h"
#include "platform/ui/Geometry.h"

#include <cairo.h>
#include <librsvg/rsvg.h>

#include <map>
#include <memory>
#include <string>
#include <utility>

namespace ui {

// A named picture: resourcesDirectory()/images/<name>.svg drawn with librsvg.
class Image {
public:
    // Loaded once per name. A missing or unreadable asset gives nothing and is logged once.
    static std::shared_ptr<Image> named(const std::string& name);

    Image(std::string name, GObjectPtr<RsvgHandle> handle, Size size);
    ~Image();
    Image(const Image&) = delete;
    Image& operator=(const Image&) = delete;

    const std::string& name() const { return m_name; }
    // The picture's own size in points.
    Size size() const { return m_size; }

    void draw(cairo_t* cr, const Rect& target, ContentMode mode) const;

private:
    struct SurfaceDeleter {
        void operator()(cairo_surface_t* surface) const { cairo_surface_destroy(surface); }
    };
    using SurfacePtr = std::unique_ptr<cairo_surface_t, SurfaceDeleter>;

    cairo_surface_t* rasterAt(int pixelWidth, int pixelHeight) const;

    std::string m_name;
    GObjectPtr<RsvgHandle> m_handle;
    Size m_size;
    // SVG rendering is slow; each pixel size a picture is drawn at is rendered once.
    mutable std::map<std::pair<int, int>, SurfacePtr> m_rasters;
};

}
