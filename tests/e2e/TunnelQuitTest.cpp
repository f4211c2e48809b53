#include "EndToEnd.h"

#include "support/IpsecLab.h"
#include "support/ScopedEnvironment.h"
#include "support/TemporaryDirectory.h"

#include <gtest/gtest.h>

#include <csignal>
#include <fstream>
#include <iostream>
#include <thread>

namespace e2e {
namespace {

using Clock = std::chrono::steady_clock;

// Far below the daemon's negotiation time (20 s) that leaving used to wait for, and generous
// for the sanitizer build on a shared machine: a hang check, not a measurement.
constexpr auto kExitBound = std::chrono::seconds(8);

// The simulator with the strongSwan backend, its line's responder unreachable: the script taps
// "开始" and ends while the daemon still tries the peer. The process ends at once, and the
// attempt ends with it: the client's daemon holds neither its connection nor an SA.
TEST(TunnelQuitTest, LeavingWhileConnectingEndsAtOnceAndLeavesNothingOfTheAttempt)
{
    if (auto missing = test_support::IpsecLab::missingPrerequisite())
        GTEST_SKIP() << "the tunnel quit test needs " << *missing;
    test_support::TemporaryDirectory work;
    test_support::IpsecLab lab(work / "lab");
    ASSERT_TRUE(lab.started()) << "scripts/ipsec-lab.sh start failed";
    const std::vector<std::string> onClient { "ip", "netns", "exec", lab.env("client_ns") };
    auto service = startLocalService(work.path(), { "--line-endpoint", lab.lineFile().string() }, onClient);
    ASSERT_FALSE(service.port.empty()) << contents(work / "service.log");
    ASSERT_TRUE(lab.takeResponderLinkDown());

    test_support::ScopedEnvironment environment;
    prepareSimulatorEnvironment(environment, work.path(), service.port, work / "data");
    environment.set("ZAVRO_VPN_BACKEND", "strongswan").set("ZAVRO_VICI_SOCKET", lab.env("client_vici"));
    std::ofstream(work / "quit.txt") << "wait-for \"同意并继续\" 120\ntap \"同意并继续\"\n"
                                        "wait-for \"中国线路1\" 120\ntap \"开始\"\nwait 1\n";
    auto command = onClient;
    auto simulator = simulatorCommand(work / "quit.txt", work / "shots");
    command.insert(command.end(), simulator.begin(), simulator.end());
    SpawnedProcess run(command, work / "quit.log");
    ASSERT_TRUE(run.started());

    // The last step has ended when the simulator says so; from then on it only leaves.
    const std::string ended = "all steps passed";
    while (run.isRunning() && contents(work / "quit.log").find(ended) == std::string::npos)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    auto lastStep = Clock::now();
    bool exited = false;
    while (!(exited = !run.isRunning()) && Clock::now() - lastStep < kExitBound)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    auto leaving = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - lastStep).count();
    std::cout << "from the last step to exit: " << leaving << " ms" << std::endl;
    if (!exited)
        run.signal(SIGKILL);
    int status = run.wait();
    ASSERT_NE(contents(work / "quit.log").find(ended), std::string::npos) << contents(work / "quit.log");
    EXPECT_TRUE(exited) << "still running " << leaving << " ms after its last step";
    EXPECT_EQ(status, 0) << contents(work / "quit.log");
    EXPECT_GE(lab.clientLogCount("initiating Main Mode"), 1u) << "the attempt never reached the daemon";
    EXPECT_FALSE(lab.clientHoldsSa("zavro")) << "the client's daemon still negotiates the attempt";
    EXPECT_FALSE(lab.clientHoldsConnection("zavro")) << "the attempt's connection is still loaded";
}

}
}
