#pragma once

#include <filesystem>
#include <string_view>

namespace foundation {

// Moves a stored file that cannot be read out of the way, so the next write does not
// overwrite it and it stays for inspection, and logs where it went. `what` names the file's
// role in the log line ("User defaults", "Keychain", ...). Every reader of a stored file
// goes through here, so they all say it alike.
void moveDamagedFileAside(const std::filesystem::path& file, std::string_view what);

}
