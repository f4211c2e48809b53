#include "EndToEnd.h"

#include "support/IpsecLab.h"
#include "support/ScopedEnvironment.h"
#include "support/TemporaryDirectory.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iostream>

namespace e2e {
namespace {

using Clock = std::chrono::steady_clock;

long long millisecondsSince(Clock::time_point start)
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count();
}

// The simulator with the strongSwan backend against the lab's client daemon, run twice over one
// data folder: the first launch connects and ends with the tunnel up, as a phone's VPN outlives
// the application; the second finds it up, and its home screen stops it at set-up and shows
// itself idle.
TEST(TunnelRelaunchTest, SecondLaunchStopsTheTunnelTheFirstLeftUpAndShowsTheHomeScreenIdle)
{
    if (auto missing = test_support::IpsecLab::missingPrerequisite())
        GTEST_SKIP() << "the tunnel relaunch test needs " << *missing;
    test_support::TemporaryDirectory work;
    test_support::IpsecLab lab(work / "lab");
    ASSERT_TRUE(lab.started()) << "scripts/ipsec-lab.sh start failed";
    // As the real-tunnel run has it: the service and the application in the client's namespace,
    // the service's first line the responder's.
    const std::vector<std::string> onClient { "ip", "netns", "exec", lab.env("client_ns") };
    auto service = startLocalService(work.path(), { "--line-endpoint", lab.lineFile().string() }, onClient);
    ASSERT_FALSE(service.port.empty()) << contents(work / "service.log");

    test_support::ScopedEnvironment environment;
    prepareSimulatorEnvironment(environment, work.path(), service.port, work / "data");
    environment.set("ZAVRO_VPN_BACKEND", "strongswan").set("ZAVRO_VICI_SOCKET", lab.env("client_vici"));
    std::ofstream(work / "connect.txt") << "wait-for \"同意并继续\" 120\ntap \"同意并继续\"\n"
                                           "wait-for \"中国线路1\" 120\ntap \"开始\"\nwait-for \"连接成功\" 60\nexpect \"断开\"\n";
    std::ofstream(work / "relaunch.txt") << "wait-for \"开始\" 120\nexpect-not \"断开\"\nexpect-not \"连接成功\"\n";
    auto launch = [&](const char* script, const char* output) {
        auto command = onClient;
        auto simulator = simulatorCommand(work / script, work / "shots");
        command.insert(command.end(), simulator.begin(), simulator.end());
        auto start = Clock::now();
        int status = SpawnedProcess(command, work / output).wait();
        std::cout << script << ": exit status " << status << " after " << millisecondsSince(start) << " ms" << std::endl;
        return status;
    };

    ASSERT_FALSE(lab.pingThroughTunnel()) << "the address behind the responder answers without a tunnel";
    ASSERT_EQ(launch("connect.txt", "first.log"), 0) << contents(work / "first.log");
    EXPECT_TRUE(lab.clientHasEstablishedSa()) << "the first launch's tunnel went down with it";
    EXPECT_TRUE(lab.pingThroughTunnel()) << "no answer through the tunnel the first launch left up";

    ASSERT_EQ(launch("relaunch.txt", "second.log"), 0) << contents(work / "second.log");
    // The stop the set-up asked for is finished before the process ends.
    EXPECT_FALSE(lab.clientHasEstablishedSa()) << "the client's daemon still holds the tunnel";
    EXPECT_FALSE(lab.pingThroughTunnel()) << "traffic still flows after the second launch";
}

}
}
