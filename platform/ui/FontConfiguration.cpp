/*
 * Builds a fontconfig configuration from a file and makes it current only when it loads and lists
 * at least one font. The application's own file is applied once per process through
 * std::call_once, and a log line records any fallback to the system's configuration.
 */
#include "platform/ui/FontConfiguration.h"

#include "platform/foundation/Log.h"
#include "platform/foundation/Settings.h"

#include <fontconfig/fontconfig.h>

#include <mutex>

namespace ui {

bool useFontConfiguration(const std::filesystem::path& file)
{
    FcConfig* config = FcConfigCreate();
    if (!config)
        return false;
    bool usable = FcConfigParseAndLoad(config, reinterpret_cast<const FcChar8*>(file.c_str()), FcFalse)
        && FcConfigBuildFonts(config);
    FcFontSet* fonts = usable ? FcConfigGetFonts(config, FcSetSystem) : nullptr;
    usable = fonts && fonts->nfont > 0;
    // The current configuration keeps its own reference.
    if (usable)
        usable = FcConfigSetCurrent(config);
    // The reference is released on both paths; when the configuration was not made current, this
    // frees it.
    FcConfigDestroy(config);
    return usable;
}

void useApplicationFontConfiguration()
{
    static std::once_flag once;
    std::call_once(once, [] {
        auto file = foundation::resourcesDirectory() / "fonts.conf";
        if (!useFontConfiguration(file))
            foundation::systemLog("font configuration unusable, the system's stays: " + file.string());
    });
}

}
