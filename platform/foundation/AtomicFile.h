#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <sys/types.h>

namespace foundation {

// Replaces `path` with `contents` so that a reader, or the file after a crash, sees either the
// old or the new contents: temporary file in the same folder, fsync, rename, fsync of the
// folder. Returns false (and logs) on failure, leaving the old file as it was.
bool writeFileAtomically(const std::filesystem::path& path, std::string_view contents, mode_t mode = 0644);

std::optional<std::string> readWholeFile(const std::filesystem::path& path);

}
