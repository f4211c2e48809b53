#pragma once

#include <filesystem>
#include <vector>

namespace test_support {

// The copies of a damaged stored file that its reader moved aside, next to it.
std::vector<std::filesystem::path> movedAsideCopies(const std::filesystem::path& file);

}
