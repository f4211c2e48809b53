/*
 * Lists the "<name>.corrupt-*" files in the same folder as a given file, in directory order.
 */
#include "support/MovedAside.h"

namespace test_support {

std::vector<std::filesystem::path> movedAsideCopies(const std::filesystem::path& file)
{
    std::vector<std::filesystem::path> copies;
    std::error_code error;
    std::string prefix = file.filename().string() + ".corrupt-";
    // With the error_code overload a missing folder yields an empty list rather than an exception.
    for (const auto& entry : std::filesystem::directory_iterator(file.parent_path(), error)) {
        if (entry.path().filename().string().starts_with(prefix))
            copies.push_back(entry.path());
    }
    return copies;
}

}
