#pragma once

#include "support/SpawnedProcess.h"

#include <filesystem>
#include <optional>
#include <string>

namespace e2e {

using test_support::SpawnedProcess;

// An X server of the test's own (Xvfb) on a display number it picks itself, with room for a
// phone-sized window at twice its size in points. Its output goes to `output`.
class VirtualDisplay {
public:
    explicit VirtualDisplay(const std::filesystem::path& output);

    // ":N" once the server takes connections; none when it cannot start here.
    const std::optional<std::string>& name() const { return m_name; }

private:
    SpawnedProcess m_server;
    std::optional<std::string> m_name;
};

}
