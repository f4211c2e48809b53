/*
 * Creates a uniquely named folder with mkdtemp under the data directory and removes it recursively
 * on destruction.
 */
#include "support/TemporaryDirectory.h"

#include "platform/foundation/Settings.h"

#include <cstdlib>
#include <stdexcept>

namespace test_support {

TemporaryDirectory::TemporaryDirectory()
{
    std::string pattern = (foundation::dataDirectory() / "tmp.XXXXXX").string();
    // mkdtemp replaces the XXXXXX in place in the pattern's buffer; throwing here means no object
    // ever holds an empty path.
    if (!mkdtemp(pattern.data()))
        throw std::runtime_error("mkdtemp failed for " + pattern);
    m_path = pattern;
}

TemporaryDirectory::~TemporaryDirectory()
{
    std::error_code ignored;
    // Removal errors are ignored so that the destructor never throws.
    std::filesystem::remove_all(m_path, ignored);
}

}
