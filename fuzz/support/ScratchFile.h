#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>

namespace fuzz_support {

// One file in a private folder, rewritten with each input, so the stored-file readers see the
// input as the file they read at launch. Whatever a reader leaves beside it (a damaged file
// moved aside) is cleared with the next input.
class ScratchFile {
public:
    explicit ScratchFile(const std::filesystem::path& name);
    ~ScratchFile();
    ScratchFile(const ScratchFile&) = delete;
    ScratchFile& operator=(const ScratchFile&) = delete;

    // Empties the folder, then writes the bytes to the file.
    void write(const std::uint8_t* data, std::size_t size) const;
    const std::filesystem::path& path() const { return m_path; }
    const std::filesystem::path& folder() const { return m_folder; }

private:
    std::filesystem::path m_folder;
    std::filesystem::path m_path;
};

}
