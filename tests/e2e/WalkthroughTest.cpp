#include "SpawnedProcess.h"

#include "platform/foundation/AtomicFile.h"
#include "support/ScopedEnvironment.h"
#include "support/TemporaryDirectory.h"
#include "support/TestCertificates.h"

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace {

// Generous: the sanitizer build runs this too, on a shared machine.
constexpr auto kStartDeadline = std::chrono::seconds(60);

std::string contents(const std::filesystem::path& file)
{
    return foundation::readWholeFile(file).value_or("");
}

std::vector<std::string> linesOf(const std::string& text)
{
    std::vector<std::string> lines;
    std::istringstream stream(text);
    for (std::string line; std::getline(stream, line);)
        lines.push_back(line);
    return lines;
}

// The port the local service prints once it listens; none when it ends or the deadline passes.
std::optional<std::string> listeningPort(e2e::SpawnedProcess& service, const std::filesystem::path& output)
{
    const std::string listening = "listening on 127.0.0.1:";
    auto giveUp = std::chrono::steady_clock::now() + kStartDeadline;
    while (std::chrono::steady_clock::now() < giveUp && service.isRunning()) {
        std::string text = contents(output);
        auto start = text.find(listening);
        auto end = start == std::string::npos ? start : text.find('\n', start);
        if (end != std::string::npos)
            return text.substr(start + listening.size(), end - start - listening.size());
        // The service is starting in another process; nothing here to drive meanwhile.
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return std::nullopt;
}

// The walk-through script of the run command, headless against the local service: what the
// script expects on screen at each step, the screenshots, and the requests the service saw.
TEST(Walkthrough, LaunchConsentHomeConnectAndDisconnectAgainstTheLocalService)
{
    test_support::TemporaryDirectory work;
    const auto& certificates = test_support::TestCertificates::shared();
    test_support::ScopedEnvironment environment;
    {
        // Fontconfig keeps an allocation it never frees; the sanitizer build would call it a leak.
        std::ofstream suppressions(work / "lsan.supp");
        suppressions << "leak:libfontconfig.so\n";
    }
    environment.set("LSAN_OPTIONS", "suppressions=" + (work / "lsan.supp").string());

    e2e::SpawnedProcess service({ ZAVRO_LOCALSERVICE_BINARY, "--port", "0",
                                    "--cert", certificates.certificate("server").string(),
                                    "--key", certificates.key("server").string(),
                                    "--state", (work / "service-state.json").string(),
                                    "--request-log", (work / "requests.log").string() },
        work / "service.log");
    ASSERT_TRUE(service.started());
    auto port = listeningPort(service, work / "service.log");
    ASSERT_TRUE(port) << contents(work / "service.log");

    std::filesystem::create_directories(work / "data");
    environment.set("ZAVRO_SERVICE_HOST", "127.0.0.1:" + *port)
        .set("ZAVRO_CA_FILE", certificates.caFile().string())
        .set("ZAVRO_DATA_DIR", (work / "data").string());
    e2e::SpawnedProcess simulator({ ZAVRO_SIM_BINARY, "--headless", "--script", ZAVRO_WALKTHROUGH_SCRIPT,
                                      "--out", (work / "shots").string(), "--network", "wifi" },
        work / "sim.log");
    ASSERT_TRUE(simulator.started());
    int status = simulator.wait();
    std::string log = contents(work / "sim.log");
    ASSERT_EQ(status, 0) << log;

    // The screens the script waited for and checked, in their order.
    const std::vector<std::string> checkpoints = {
        "expect \"用户隐私政策\"", "tap \"同意并继续\"",
        "wait-for \"中国线路1\"", "expect \"开始\"", "expect-not \"同意并继续\"", "tap \"开始\"",
        "wait-for \"连接成功\"", "expect \"断开\"", "tap \"断开\"",
        "wait-for \"开始\"", "expect-not \"断开\"", "all steps passed",
    };
    std::size_t position = 0;
    for (const auto& checkpoint : checkpoints) {
        position = log.find(checkpoint, position);
        ASSERT_NE(position, std::string::npos) << checkpoint << " missing or out of order in\n" << log;
    }
    for (const char* screen : { "1-consent", "2-home", "3-connected", "4-disconnected" })
        EXPECT_GT(std::filesystem::file_size(work / "shots" / (std::string(screen) + ".png")), 0u) << screen;

    EXPECT_EQ(linesOf(contents(work / "requests.log")),
        (std::vector<std::string> { "api/ZWtongji", "api/ZWyouke", "api/ZWgetServer" }));
}

}
