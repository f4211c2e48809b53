#pragma once

#include "platform/vpn/Backend.h"

#include <filesystem>

namespace vpn {

// The saved configuration as one JSON file, replaced atomically, so it survives a restart as
// the system's VPN settings do.
class ConfigurationFile {
public:
    explicit ConfigurationFile(std::filesystem::path file);

    LoadResult read() const;
    bool write(const Configuration& configuration) const;
    const std::filesystem::path& path() const;

private:
    std::filesystem::path m_file;
};

}
