#pragma once

#include <librsvg/rsvg.h>

#include <string>
#include <variant>

namespace ui {

// The librsvg functions that pictures are parsed and drawn with, resolved from the library
// when the first picture is parsed: a run that draws no picture never loads it, nor the image
// and XML libraries that only it pulls in.
struct SvgLibrary {
    // The library as opened the first time this is asked; null when it could not be, which
    // is logged once with the reason.
    static const SvgLibrary* shared();
    // Opens `soname` and binds every function below; when that fails, why.
    static std::variant<SvgLibrary, std::string> open(const std::string& soname);

    decltype(&rsvg_handle_new_from_data) newFromData { nullptr };
    decltype(&rsvg_handle_get_intrinsic_size_in_pixels) intrinsicSizeInPixels { nullptr };
    decltype(&rsvg_handle_get_intrinsic_dimensions) intrinsicDimensions { nullptr };
    decltype(&rsvg_handle_render_document) renderDocument { nullptr };
};

}
