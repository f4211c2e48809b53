/*
 * Checks the netlink reachability source against real kernel state. It forks a child that moves
 * into a network namespace of its own, where only loopback exists. The child adds an interface, an
 * address and a default route, then takes the interface down, waiting after each step for the
 * matching status. It reports any failure as text through a pipe and exits with 0, 1 or the skip
 * code. The parent collects the text, reaps the child and turns its exit code into a pass, a
 * failure or a skip.
 */
#include "platform/net/ReachabilityMonitor.h"
#include "platform/net/RoutingTable.h"

#include "support/StatusLog.h"
#include "support/TestCertificates.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <sched.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

using net::ReachabilityStatus;

// Exit code the child uses to ask for a skip rather than a failure; the parent compares
// WEXITSTATUS against it.
constexpr int kSkipped = 77;

// The vector is taken by value so the program name can be put in front; only exit status 0 counts
// as success.
bool ip(std::vector<std::string> arguments)
{
    arguments.insert(arguments.begin(), "ip");
    return test_support::runProgram(arguments) == 0;
}

// Some kernels lack the dummy driver; a veth pair serves as well.
bool addInterface()
{
    if (ip({ "link", "add", "zavro0", "type", "dummy" }))
        return true;
    // The veth pair counts only if both the add and bringing the peer end up succeed.
    return ip({ "link", "add", "zavro0", "type", "veth", "peer", "name", "zavro1" }) && ip({ "link", "set", "zavro1", "up" });
}

// _exit ends the forked copy without running the test framework's or atexit clean-up; a message
// beginning with "skip:" gives the skip code, any other gives 1.
void fail(int pipe, const std::string& message)
{
    (void)!::write(pipe, message.data(), message.size());
    _exit(message.rfind("skip:", 0) == 0 ? kSkipped : 1);
}

// Runs in the forked child, inside a network namespace of its own.
[[noreturn]] void checkInNewNamespace(int pipe)
{
    // Making a namespace needs privileges, so lacking them skips the case instead of failing it.
    if (::unshare(CLONE_NEWNET) != 0)
        fail(pipe, std::string("skip: cannot make a network namespace: ") + std::strerror(errno));
    // The source is made only after unshare, so it watches the new namespace and not the host's.
    test_support::StatusLog<ReachabilityStatus> log;
    auto source = net::makeNetlinkReachabilitySource();
    source->start([&](ReachabilityStatus status) { log.add(status); });
    // A fresh namespace holds only loopback, which must be reported as not reachable.
    if (!log.waitFor(ReachabilityStatus::NotReachable))
        fail(pipe, "with only a loopback the first status was " + std::to_string(static_cast<int>(log.last().value_or(ReachabilityStatus::Unknown))));
    if (!addInterface())
        fail(pipe, "skip: cannot add a network interface in the namespace");
    bool configured = ip({ "link", "set", "zavro0", "up" }) && ip({ "addr", "add", "10.77.0.2/24", "dev", "zavro0" })
        && ip({ "route", "add", "default", "via", "10.77.0.1", "dev", "zavro0" });
    if (!configured)
        fail(pipe, "cannot configure the interface and its default route");
    if (!log.waitFor(ReachabilityStatus::ViaWiFi))
        fail(pipe, "with a default route the status was " + std::to_string(static_cast<int>(log.last().value_or(ReachabilityStatus::Unknown))));
    // Taking the link down must bring the status back to NotReachable.
    if (!ip({ "link", "set", "zavro0", "down" }) || !log.waitFor(ReachabilityStatus::NotReachable))
        fail(pipe, "with the interface down the status was " + std::to_string(static_cast<int>(log.last().value_or(ReachabilityStatus::Unknown))));
    source->stop();
    // Ending with _exit keeps the child from carrying on with the gtest run it was forked from.
    _exit(0);
}

TEST(NetlinkReachability, FollowsTheDefaultRouteInAFreshNetworkNamespace)
{
    int pipes[2];
    ASSERT_EQ(::pipe(pipes), 0);
    pid_t child = ::fork();
    ASSERT_GE(child, 0);
    // The child never returns from here, because checkInNewNamespace always ends in _exit.
    if (child == 0) {
        ::close(pipes[0]);
        checkInNewNamespace(pipes[1]);
    }
    ::close(pipes[1]);
    // The parent's write end is closed first, so read returns 0 once the child exits and the loop
    // below ends.
    std::string message;
    char buffer[256];
    // Reads until end of file, so a message that arrives in several pieces is still collected
    // whole.
    for (ssize_t n; (n = ::read(pipes[0], buffer, sizeof buffer)) > 0;)
        message.append(buffer, static_cast<size_t>(n));
    ::close(pipes[0]);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status)) << "the child ended abnormally";
    if (WEXITSTATUS(status) == kSkipped)
        GTEST_SKIP() << message;
    EXPECT_EQ(WEXITSTATUS(status), 0) << message;
}

}

namespace {

TEST(NetlinkReachability, CountsWwanDevicesAsCellular)
{
    EXPECT_TRUE(net::isWwanInterface("wwan0"));
    EXPECT_FALSE(net::isWwanInterface("lo"));
    // wlan0 differs from wwan0 by one letter and must still not count as cellular.
    EXPECT_FALSE(net::isWwanInterface("wlan0"));
}

}
