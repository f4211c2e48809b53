#include "StrongSwanLab.h"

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

class TunnelRelaunchTest : public StrongSwanLabTest { };

// The simulator with the strongSwan backend against the lab's client daemon, run twice over one
// data folder: the first launch connects and ends with the tunnel up, as a phone's VPN outlives
// the application; the second finds it up, and its home screen stops it at set-up and shows
// itself idle.
TEST_F(TunnelRelaunchTest, SecondLaunchStopsTheTunnelTheFirstLeftUpAndShowsTheHomeScreenIdle)
{
    std::ofstream(m_work / "connect.txt") << "wait-for \"同意并继续\" 120\ntap \"同意并继续\"\n"
                                           "wait-for \"中国线路1\" 120\ntap \"开始\"\nwait-for \"连接成功\" 60\nexpect \"断开\"\n";
    std::ofstream(m_work / "relaunch.txt") << "wait-for \"开始\" 120\nexpect-not \"断开\"\nexpect-not \"连接成功\"\n";
    auto launch = [&](const char* script, const char* output) {
        auto start = Clock::now();
        int status = SpawnedProcess(simulatorInClient(script), m_work / output).wait();
        std::cout << script << ": exit status " << status << " after " << millisecondsSince(start) << " ms" << std::endl;
        return status;
    };

    ASSERT_FALSE(m_lab->pingThroughTunnel()) << "the address behind the responder answers without a tunnel";
    ASSERT_EQ(launch("connect.txt", "first.log"), 0) << contents(m_work / "first.log");
    EXPECT_EQ(m_lab->clientHasEstablishedSa(), true) << "the first launch's tunnel went down with it";
    EXPECT_TRUE(m_lab->pingThroughTunnel()) << "no answer through the tunnel the first launch left up";

    ASSERT_EQ(launch("relaunch.txt", "second.log"), 0) << contents(m_work / "second.log");
    // The stop the set-up asked for is finished before the process ends.
    EXPECT_EQ(m_lab->clientHasEstablishedSa(), false) << "the client's daemon still holds the tunnel, or cannot be asked";
    EXPECT_FALSE(m_lab->pingThroughTunnel()) << "traffic still flows after the second launch";
}

}
}
