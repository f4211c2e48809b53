#include "ChildLeakSuppressions.h"
#include "LocalService.h"
#include "SpawnedProcess.h"

#include "platform/foundation/AtomicFile.h"
#include "support/ScopedEnvironment.h"
#include "support/TemporaryDirectory.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace {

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

// The walk-through script of the run command, headless against the local service: what the
// script expects on screen at each step, the screenshots, and the requests the service saw.
TEST(Walkthrough, LaunchConsentHomeConnectAndDisconnectAgainstTheLocalService)
{
    test_support::TemporaryDirectory work;
    test_support::ScopedEnvironment environment;
    e2e::suppressLibraryLeaks(work.path(), environment);
    e2e::LocalService service(work.path());
    ASSERT_TRUE(service.host()) << contents(work / "service.log");
    service.exportSettings(environment);

    std::filesystem::create_directories(work / "data");
    environment.set("ZAVRO_DATA_DIR", (work / "data").string());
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

    // The application's system log is in its file; the console has the simulator's own lines.
    auto systemLog = work / "data" / "system.log";
    EXPECT_NE(log.find("system log: " + systemLog.string()), std::string::npos) << log;
    EXPECT_NE(contents(systemLog).find("扎沃加速器连接成功"), std::string::npos);
    EXPECT_EQ(log.find("扎沃加速器连接成功"), std::string::npos) << log;
    EXPECT_NE(log.find("tapped \"同意并继续\" at "), std::string::npos) << log;

    EXPECT_EQ(linesOf(contents(work / "requests.log")),
        (std::vector<std::string> { "api/ZWtongji", "api/ZWyouke", "api/ZWgetServer" }));
}

}
