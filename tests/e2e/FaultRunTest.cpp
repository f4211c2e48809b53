#include "EndToEnd.h"

#include "app/categories/ZavroDesignUnits.h"
#include "app/categories/ZavroLayout.h"

#include "support/TemporaryDirectory.h"

#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace e2e {
namespace {

constexpr const char* kServiceFailure = "连接服务器失败,请检查您的网络";

// The records a fault must leave as they were: the visitor id, the visitor and user records,
// the device number and the consent.
const char* const kRecordKeys[] = { "ZavroUserIdNoPhoneNumber", "ZavroTouristData", "ZavroUserData",
    "ZavroNormalDeviceNumber", "ZavroConsentPending" };

enum class Service { Normal, Down, Untrusted };

struct FaultCase {
    const char* name;
    Service service;
    std::vector<std::string> serviceFlags;
    std::string vpnFaults; // ZAVRO_VPN_FAULTS
    // Starts on the home screen (consent given before); checks what the user sees, then that
    // a tap is still answered.
    std::string script;
};

// Without lines the start button shows no text, so scripts tap it by its place.
constexpr const char* kTapStartButton = "{tap start button}";

// The home screen's answer to a failed line list, then the start button asks again and is
// answered the same way.
const std::string kListFailsTwice = std::string()
    + "wait-for \"" + kServiceFailure + "\" 120\n"
    + "expect-not \"中国线路1\"\n"
    + "wait 2\n"
    + "expect-not \"" + kServiceFailure + "\"\n"
    + kTapStartButton + "\n"
    + "wait-for \"" + kServiceFailure + "\" 120\n";

// A connect that fails with a message, then a second one that succeeds.
const std::string kConnectFailsThenWorks = "wait-for \"中国线路1\" 120\n"
                                           "tap \"开始\"\n"
                                           "wait-for \"连接失败\" 60\n"
                                           "wait 2\n"
                                           "expect-not \"断开\"\n"
                                           "tap \"开始\"\n"
                                           "wait-for \"连接成功\" 60\n";

const FaultCase kCases[] = {
    { "ServiceDown", Service::Down, {}, "", kListFailsTwice },
    { "Status500", Service::Normal, { "--fault", "status-500" }, "", kListFailsTwice },
    { "BodyNotJson", Service::Normal, { "--fault", "not-json" }, "", kListFailsTwice },
    { "WrongCertificate", Service::Untrusted, {}, "", kListFailsTwice },
    // No setting shortens the client's 20 s without data, so this run takes that long.
    { "BodyStopsPastTheNoDataLimit", Service::Normal, { "--fault", "stall", "--fault-path", "api/ZWgetServer", "--fault-times", "1" }, "",
        std::string("wait-for \"") + kServiceFailure + "\" 120\n"
            + "wait 2\n"
            + kTapStartButton + "\n"
            + "wait-for \"中国线路1\" 60\n" },
    { "VpnLoadFails", Service::Normal, {}, "load", kConnectFailsThenWorks },
    { "VpnSaveFails", Service::Normal, {}, "save", kConnectFailsThenWorks },
    // A failed start shows no message: the busy indicator goes and the button offers a start.
    { "VpnStartFails", Service::Normal, {}, "start",
        "wait-for \"中国线路1\" 120\n"
        "tap \"开始\"\n"
        "wait 2\n"
        "expect-not \"断开\"\n"
        "expect-not \"连接成功\"\n"
        "tap \"开始\"\n"
        "wait-for \"连接成功\" 60\n" },
    // Dropped half a second after it came up: the screen goes back to idle without a message.
    { "TunnelDroppedFromOutside", Service::Normal, {}, "drop",
        "wait-for \"中国线路1\" 120\n"
        "tap \"开始\"\n"
        "wait-for \"连接成功\" 60\n"
        "wait 3\n"
        "expect-not \"断开\"\n"
        "expect-not \"连接成功\"\n"
        "tap \"开始\"\n"
        "wait-for \"连接成功\" 60\n"
        "expect \"断开\"\n" },
};

// The centre of the lower panel's start button on the device the simulator runs as: the
// panel is 320 design units tall above the safe area, the button's centre 45 below its top.
std::string tapStartButton()
{
    auto units = ZavroDesignUnits::current();
    double y = units.screenHeight() - units.h(320) - ZavroSafeAreaBottom() + units.h(45);
    return "tap " + std::to_string(units.screenWidth() / 2) + " " + std::to_string(y);
}

void writeScript(const std::filesystem::path& file, std::string script)
{
    for (auto at = script.find(kTapStartButton); at != std::string::npos; at = script.find(kTapStartButton))
        script.replace(at, std::string_view(kTapStartButton).size(), tapStartButton());
    std::ofstream(file) << script;
}

// Every fault run starts from the files of one launch that agreed to the consent and loaded
// the lines: the application's data folder and the service's state, so the service answers
// that visitor as before.
class FaultRun : public testing::TestWithParam<FaultCase> {
public:
    static void SetUpTestSuite()
    {
        s_baseline = std::make_unique<test_support::TemporaryDirectory>();
        const auto& folder = s_baseline->path();
        auto service = startLocalService(folder);
        ASSERT_FALSE(service.port.empty()) << contents(folder / "service.log");
        test_support::ScopedEnvironment environment;
        prepareSimulatorEnvironment(environment, folder, service.port, folder / "data");
        writeScript(folder / "baseline.txt", "wait-for \"同意并继续\" 120\ntap \"同意并继续\"\nwait-for \"中国线路1\" 120\n");
        SpawnedProcess simulator(simulatorCommand(folder / "baseline.txt", folder / "shots"), folder / "sim.log");
        ASSERT_EQ(simulator.wait(), 0) << contents(folder / "sim.log");
    }
    static void TearDownTestSuite() { s_baseline.reset(); }

protected:
    static std::unique_ptr<test_support::TemporaryDirectory> s_baseline;
};

std::unique_ptr<test_support::TemporaryDirectory> FaultRun::s_baseline;

TEST_P(FaultRun, ShowsItsMessageStaysResponsiveAndKeepsTheRecords)
{
    const auto& c = GetParam();
    ASSERT_TRUE(s_baseline);
    const auto& baseline = s_baseline->path();
    auto before = storedDefaults(baseline / "data");
    ASSERT_TRUE(before.is_object() && before.contains("ZavroTouristData")) << before.dump();

    test_support::TemporaryDirectory work;
    std::filesystem::copy(baseline / "data", work / "data", std::filesystem::copy_options::recursive);
    std::filesystem::copy_file(baseline / "service-state.json", work / "service-state.json");

    std::optional<LocalServiceRun> service;
    std::string port;
    if (c.service == Service::Down) {
        // A port that just had a listener and has none now.
        std::filesystem::create_directory(work / "gone");
        port = startLocalService(work / "gone").port;
    } else {
        service = c.service == Service::Untrusted ? startUntrustedLocalService(work.path())
                                                   : startLocalService(work.path(), c.serviceFlags);
        port = service->port;
    }
    ASSERT_FALSE(port.empty()) << contents(work / "service.log");

    test_support::ScopedEnvironment environment;
    prepareSimulatorEnvironment(environment, work.path(), port, work / "data");
    environment.set("ZAVRO_VPN_FAULTS", c.vpnFaults);
    writeScript(work / "script.txt", c.script);
    SpawnedProcess simulator(simulatorCommand(work / "script.txt", work / "shots"), work / "sim.log");
    ASSERT_EQ(simulator.wait(), 0) << contents(work / "sim.log");

    auto after = storedDefaults(work / "data");
    for (const char* key : kRecordKeys)
        EXPECT_EQ(after.value(key, foundation::Value()), before.value(key, foundation::Value())) << key;
    if (c.vpnFaults.empty()) {
        EXPECT_EQ(contents(work / "data" / "keychain.json"), contents(baseline / "data" / "keychain.json"));
    }
}

INSTANTIATE_TEST_SUITE_P(EndToEnd, FaultRun, testing::ValuesIn(kCases),
    [](const auto& info) { return std::string(info.param.name); });

}
}
