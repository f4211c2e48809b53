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

// A named picture: resourcesDirectory()/images/<name>.svg drawn with librsvg. The file is read
// when the picture is named but parsed only when its size or drawing is first needed: screens
// name pictures they may never show.
class Image {
public:
    // Loaded once per name. A missing or unreadable asset gives nothing and is logged once.
    static std::shared_ptr<Image> named(const std::string& name);

    Image(std::string name, std::string svg);
    ~Image();
    Image(const Image&) = delete;
    Image& operator=(const Image&) = delete;

    const std::string& name() const { return m_name; }
    // The picture's own size in points; empty when the file turned out to be no picture.
    Size size() const;

    // Draws nothing when the file turned out to be no picture.
    void draw(cairo_t* cr, const Rect& target, ContentMode mode) const;

private:
    struct SurfaceDeleter {
        void operator()(cairo_surface_t* surface) const { cairo_surface_destroy(surface); }
    };
    using SurfacePtr = std::unique_ptr<cairo_surface_t, SurfaceDeleter>;

    // True when the picture can be drawn, parsing it the first time; a file that is no
    // picture is logged then, once.
    bool parse() const;
    cairo_surface_t* rasterAt(int pixelWidth, int pixelHeight) const;

    std::string m_name;
    // The file's text until it is parsed.
    mutable std::string m_svg;
    mutable bool m_parsed { false };
    // Null when the file is no picture or librsvg is missing.
    mutable GObjectPtr<RsvgHandle> m_handle;
    mutable Size m_size;
    // SVG rendering is slow; each pixel size a picture is drawn at is rendered once.
    mutable std::map<std::pair<int, int>, SurfacePtr> m_rasters;
};

}
