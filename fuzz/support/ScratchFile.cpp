/*
 * Gives each fuzz target a private folder and one file path inside it, rewritten for each input.
 * The constructor creates the folder with mkdtemp. write empties the folder and writes the bytes.
 * The destructor removes the folder and everything in it.
 */
#include "support/ScratchFile.h"

#include <cstdlib>
#include <fstream>
#include <stdexcept>

namespace fuzz_support {

namespace {

// Memory-backed when the machine has it: the readers are called many thousand times a second.
std::filesystem::path scratchRoot()
{
    // The error code keeps a failed check from throwing; the system temporary directory is then
    // used.
    std::error_code error;
    if (std::filesystem::is_directory("/dev/shm", error))
        return "/dev/shm";
    return std::filesystem::temp_directory_path();
}

}

ScratchFile::ScratchFile(const std::filesystem::path& name)
{
    std::string pattern = (scratchRoot() / "zavro-fuzz.XXXXXX").string();
    // mkdtemp replaces the XXXXXX in place, so pattern becomes the created folder's name.
    if (!mkdtemp(pattern.data()))
        throw std::runtime_error("mkdtemp failed for " + pattern);
    m_folder = pattern;
    m_path = m_folder / name;
}

ScratchFile::~ScratchFile()
{
    std::error_code ignored;
    std::filesystem::remove_all(m_folder, ignored);
}

void ScratchFile::write(const std::uint8_t* data, std::size_t size) const
{
    for (const auto& entry : std::filesystem::directory_iterator(m_folder))
        std::filesystem::remove_all(entry.path());
    std::ofstream(m_path, std::ios::binary).write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
}

}
