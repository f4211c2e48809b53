/*
 * Loads librsvg by name at run time and binds the four functions that pictures need. The result of
 * the first attempt is kept for the rest of the process.
 */
#include "platform/ui/SvgLibrary.h"

#include "platform/foundation/Log.h"
#include "platform/foundation/SharedLibrary.h"

#include <optional>

namespace ui {

namespace {

constexpr const char* kSoname = "librsvg-2.so.2";

}

const SvgLibrary* SvgLibrary::shared()
{
    // As a function-local static it is initialised at most once, so the library is opened and any
    // failure logged once, even when several threads ask first.
    static const std::optional<SvgLibrary> library = []() -> std::optional<SvgLibrary> {
        auto opened = open(kSoname);
        if (auto* reason = std::get_if<std::string>(&opened)) {
            foundation::systemLog("pictures cannot be drawn: " + *reason);
            return std::nullopt;
        }
        return std::get<SvgLibrary>(opened);
    }();
    return library ? &*library : nullptr;
}

std::variant<SvgLibrary, std::string> SvgLibrary::open(const std::string& soname)
{
    auto opened = foundation::SharedLibrary::open(soname);
    if (auto* reason = std::get_if<std::string>(&opened))
        return *reason;
    SvgLibrary library;
    foundation::SharedLibrary::Binder bind(std::get<foundation::SharedLibrary>(opened));
    bind(library.newFromData, "rsvg_handle_new_from_data");
    bind(library.intrinsicSizeInPixels, "rsvg_handle_get_intrinsic_size_in_pixels");
    bind(library.intrinsicDimensions, "rsvg_handle_get_intrinsic_dimensions");
    bind(library.renderDocument, "rsvg_handle_render_document");
    // Every function is bound before this check, so the message names whichever one the binder
    // reports as missing.
    if (bind.missing())
        return soname + " has no " + bind.missing();
    return library;
}

}
