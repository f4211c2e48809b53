#pragma once

#include <filesystem>

namespace ui {

// Makes the fontconfig configuration in `file` the one every font map of the process uses from
// now on (ours, the pictures' text, fontconfig's own start-up); false, leaving the current one,
// when the file cannot be loaded or lists no font. Call it before the first font map is made.
bool useFontConfiguration(const std::filesystem::path& file);

// The application's configuration, resourcesDirectory()/fonts.conf, made current once per
// process; the system's stays when it cannot be loaded (logged).
void useApplicationFontConfiguration();

}
