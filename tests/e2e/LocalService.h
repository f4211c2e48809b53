#pragma once

#include "SpawnedProcess.h"
#include "support/ScopedEnvironment.h"

#include <filesystem>
#include <optional>
#include <string>

namespace e2e {

// The local service on a free port of 127.0.0.1, serving the test CA's server certificate,
// its state, request log and output in `work`.
class LocalService {
public:
    explicit LocalService(const std::filesystem::path& work);

    // "127.0.0.1:PORT" once it listens; none when it did not start.
    const std::optional<std::string>& host() const { return m_host; }
    // Points the programs started from here on at it: ZAVRO_SERVICE_HOST and ZAVRO_CA_FILE.
    void exportSettings(test_support::ScopedEnvironment& environment) const;

private:
    SpawnedProcess m_process;
    std::optional<std::string> m_host;
};

}
