#include "StrongSwanLab.h"

#include <gtest/gtest.h>

#include <csignal>
#include <fstream>
#include <iostream>
#include <thread>

namespace e2e {
namespace {

using Clock = std::chrono::steady_clock;

// Below what leaving used to take, the daemon's negotiation time (20 s) less the script's
// last wait (6 s), and generous for the sanitizer build on a shared machine: a hang check,
// not a measurement.
constexpr auto kExitBound = std::chrono::seconds(12);

class TunnelQuitTest : public StrongSwanLabTest { };

// The simulator with the strongSwan backend, its line's responder unreachable: the script taps
// "开始" and ends while the daemon still tries the peer. The process ends at once, and the
// attempt ends with it: the client's daemon holds neither its connection nor an SA.
TEST_F(TunnelQuitTest, LeavingWhileConnectingEndsAtOnceAndLeavesNothingOfTheAttempt)
{
    ASSERT_TRUE(m_lab->takeResponderLinkDown());
    std::ofstream(m_work / "quit.txt") << "wait-for \"同意并继续\" 120\ntap \"同意并继续\"\n"
                                          "wait-for \"中国线路1\" 120\ntap \"开始\"\nwait 6\n";
    SpawnedProcess run(simulatorInClient("quit.txt"), m_work / "quit.log");
    ASSERT_TRUE(run.started());

    // The control for the checks at the end: while the attempt negotiates, held still, the
    // same queries find its connection and SA.
    const std::string ended = "all steps passed";
    while (run.isRunning() && m_lab->clientLogCount("initiating Main Mode") == 0)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    run.signal(SIGSTOP);
    bool stillNegotiating = run.isRunning() && contents(m_work / "quit.log").find(ended) == std::string::npos;
    auto connectionWhileConnecting = m_lab->clientHoldsConnection("zavro");
    auto saWhileConnecting = m_lab->clientHoldsSa("zavro");
    run.signal(SIGCONT);
    ASSERT_TRUE(stillNegotiating) << "the script ended before the attempt reached the daemon";
    EXPECT_EQ(connectionWhileConnecting, true) << "the attempt's connection was not seen while it negotiated";
    EXPECT_EQ(saWhileConnecting, true) << "the attempt's SA was not seen while it negotiated";

    // The last step has ended when the simulator says so; from then on it only leaves.
    while (run.isRunning() && contents(m_work / "quit.log").find(ended) == std::string::npos)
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
    ASSERT_NE(contents(m_work / "quit.log").find(ended), std::string::npos) << contents(m_work / "quit.log");
    EXPECT_TRUE(exited) << "still running " << leaving << " ms after its last step";
    EXPECT_EQ(status, 0) << contents(m_work / "quit.log");
    EXPECT_GE(m_lab->clientLogCount("initiating Main Mode"), 1u) << "the attempt never reached the daemon";
    EXPECT_EQ(m_lab->clientHoldsSa("zavro"), false) << "the client's daemon still negotiates the attempt, or cannot be asked";
    EXPECT_EQ(m_lab->clientHoldsConnection("zavro"), false) << "the attempt's connection is still loaded, or the daemon cannot be asked";
}

}
}
