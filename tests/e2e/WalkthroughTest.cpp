#include "EndToEnd.h"
#include "RgbImage.h"

#include "platform/foundation/Device.h"
#include "platform/vpn/ConfigurationFile.h"
#include "support/ScopedEnvironment.h"
#include "support/TemporaryDirectory.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace e2e {
namespace {

// The device profiles the walk-through runs on: every one, but only the first in the sanitizer
// build, whose runs are several times slower.
std::vector<std::string> walkthroughProfiles()
{
    std::vector<std::string> names;
    for (const auto& profile : foundation::Device::profiles())
        names.push_back(profile.name);
#ifdef ZAVRO_WALKTHROUGH_FIRST_PROFILE_ONLY
    names.resize(1);
#endif
    return names;
}

// "phone-notch" as "phone_notch".
std::string profileCaseName(const testing::TestParamInfo<std::string>& info)
{
    std::string name = info.param;
    std::replace(name.begin(), name.end(), '-', '_');
    return name;
}

class Walkthrough : public testing::TestWithParam<std::string> { };

// The walk-through script of the run command, headless against the local service on one
// device profile: what the script expects on screen at each step, the screenshots at the
// profile's size, the VPN configuration it left and the requests the service saw.
TEST_P(Walkthrough, ConsentHomeLineListConnectionSidePanelAndCentreAgainstTheLocalService)
{
    const auto& profile = *foundation::Device::profileNamed(GetParam());
    test_support::TemporaryDirectory work;
    auto service = startLocalService(work.path());
    ASSERT_FALSE(service.port.empty()) << contents(work / "service.log");

    test_support::ScopedEnvironment environment;
    prepareSimulatorEnvironment(environment, work.path(), service.port, work / "data", profile.name);
    SpawnedProcess simulator(simulatorCommand(ZAVRO_WALKTHROUGH_SCRIPT, work / "shots"), work / "sim.log");
    ASSERT_TRUE(simulator.started());
    int status = simulator.wait();
    std::string log = contents(work / "sim.log");
    ASSERT_EQ(status, 0) << log;

    // The screens the script waited for and checked, in their order.
    const std::vector<std::string> checkpoints = {
        "expect \"用户隐私政策\"", "tap \"同意并继续\"",
        "wait-for \"中国线路1\"", "expect \"开始\"", "expect-not \"同意并继续\"",
        "tap \"全局模式\"", "wait-for \"极速模式\"", "tap \"极速模式\"", "tap \"香港线路2\"",
        "wait-for \"开始\"", "expect \"香港线路2\"", "expect \"极速模式\"", "tap \"开始\"",
        "wait-for \"连接成功\"", "expect \"断开\"", "tap \"断开\"",
        "wait-for \"开始\"", "expect-not \"断开\"", "tapped the picture \"Zavro_Home_Image 2\"",
        "wait-for \"联系我们\"", "expect \"ID:ZV\"", "tap \"版本号\"", "expect \"1.0.3\"",
        "tap \"联系我们\"", "open URL: mailto:", "expect-opened \"mailto:\"",
        "remember \"有效期：\"", "tap \"免费加速\"", "wait-for \"观看视频\"", "expect-not \"每日签到\"",
        "tap \"去完成\"", "wait-for \"秒后可获得奖励\"", "wait-for \"已获得奖励\"", "tap \"关闭\"",
        "tap \"放弃机会\"", "tap \"去五星好评\"", "open URL: https://127.0.0.1:" + service.port + "/app/id", "expect \"60\"",
        "tap \"去兑换\" beside \"30天会员\"", "wait-for \"积分不足\"", "tap \"去兑换\" beside \"1天会员\"", "wait-for \"兑换成功\"", "expect \"40\"",
        "tap \"积分明细\"", "expect \"-20\"", "expect \"+50\"", "expect \"+10\"",
        "tapped the picture \"Zavro_Set_Image 2\"", "wait-for \"积分余额\"", "tapped the picture \"Zavro_Set_Image 2\"",
        "tapped the picture \"Zavro_Set_Image 2\"", "expect-not \"联系我们\"", "tapped the picture \"Zavro_Home_Image 2\"",
        "expect-changed \"有效期：\"", "all steps passed",
    };
    std::size_t position = 0;
    for (const auto& checkpoint : checkpoints) {
        position = log.find(checkpoint, position);
        ASSERT_NE(position, std::string::npos) << checkpoint << " missing or out of order in\n" << log;
    }
    for (const char* screen : { "1-consent", "2-home", "3-lines", "4-connected", "5-disconnected", "6-settings", "7-centre",
             "8-advertisement", "9-rate-prompt", "10-centre-after-tasks", "11-points-history", "12-settings-after-exchange" }) {
        auto shot = RgbImage::readPng(work / "shots" / (std::string(screen) + ".png"));
        ASSERT_TRUE(shot) << screen;
        EXPECT_EQ(shot->width, profile.screenWidth * profile.scale) << screen;
        EXPECT_EQ(shot->height, profile.screenHeight * profile.scale) << screen;
    }

    // The connection went through the line chosen in the list.
    auto saved = vpn::ConfigurationFile(work / "data" / "vpn-configuration.json").read();
    ASSERT_TRUE(saved.configuration && saved.configuration->protocolConfiguration);
    EXPECT_EQ(saved.configuration->protocolConfiguration->serverAddress, "203.0.113.2");
    EXPECT_EQ(saved.configuration->protocolConfiguration->username, "line2");

    // The centre: a task list at its start and after each completion and the refresh; the
    // declined rating completes with nothing earned; the refused exchange (code 400) refreshes
    // nothing.
    EXPECT_EQ(linesOf(contents(work / "requests.log")),
        (std::vector<std::string> { "api/ZWtongji 200 code 200", "api/ZWyouke 200 code 200",
            "api/ZWgetServer 200 code 200", "api/ZWgetEmail 200 code 200", "api/ZWtask 200 code 200",
            "api/ZWcomplete 200 code 200", "api/ZWtask 200 code 200", "api/ZWcomplete 200 code 200",
            "api/ZWtask 200 code 200", "api/ZWcomplete 200 code 200", "api/ZWtask 200 code 200",
            "api/ZWexchange 200 code 400", "api/ZWexchange 200 code 200", "api/ZWyouke 200 code 200",
            "api/ZWtask 200 code 200", "api/ZWscorelog 200 code 200" }));
}

INSTANTIATE_TEST_SUITE_P(Profiles, Walkthrough, testing::ValuesIn(walkthroughProfiles()), profileCaseName);

}

}
