#pragma once

#include "support/ScopedEnvironment.h"

#include <filesystem>

namespace e2e {

// Tells the sanitizer build's leak checker, in the programs started from here on, to pass
// over what fontconfig keeps until exit. The list is written into `work`.
void suppressLibraryLeaks(const std::filesystem::path& work, test_support::ScopedEnvironment& environment);

}
