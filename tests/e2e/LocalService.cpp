/*
 * Runs the local service as a child process on a port it picks for itself and reads that port back
 * from its output. exportSettings then hands the resulting host and the test CA file to programs
 * started afterwards.
 */
#include "LocalService.h"

#include "support/TestCertificates.h"

namespace e2e {

namespace {

// Generous: the sanitizer build runs this too, on a shared machine.
constexpr auto kStartTimeout = std::chrono::seconds(60);

}

LocalService::LocalService(const std::filesystem::path& work)
    : m_process({ ZAVRO_LOCALSERVICE_BINARY, "--port", "0",
                    "--cert", test_support::TestCertificates::shared().certificate("server").string(),
                    "--key", test_support::TestCertificates::shared().key("server").string(),
                    "--state", (work / "service-state.json").string(),
                    "--request-log", (work / "requests.log").string() },
        work / "service.log")
{
    // With "--port 0" the number is only known from the "listening on" line. If that line does not
    // appear within the timeout, m_host stays empty and exportSettings exports an empty host.
    if (auto port = m_process.awaitNumberAfter("listening on 127.0.0.1:", kStartTimeout))
        m_host = "127.0.0.1:" + *port;
}

void LocalService::exportSettings(test_support::ScopedEnvironment& environment) const
{
    environment.set("ZAVRO_SERVICE_HOST", m_host.value_or(""))
        .set("ZAVRO_CA_FILE", test_support::TestCertificates::shared().caFile().string());
}

}
