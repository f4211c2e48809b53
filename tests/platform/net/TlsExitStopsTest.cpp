#include "platform/net/TlsExitStops.h"

#include "support/ChildProcess.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

namespace {

// A forked child that exits runs the stops it registered itself, never its parent's: those
// would end threads and sockets the parent still uses.
TEST(TlsExitStops, AForkedChildRunsOnlyItsOwnStopsAtExit)
{
    int pipe[2];
    ASSERT_EQ(::pipe2(pipe, O_CLOEXEC), 0);
    auto mark = [end = pipe[1]](char which) { return [end, which] { (void)!::write(end, &which, 1); }; };
    int parentsOwner = 0;
    net::stopBeforeTlsCleanup(&parentsOwner, mark('p'));

    test_support::ChildProcess child([&] {
        static int childsOwner = 0;
        net::stopBeforeTlsCleanup(&childsOwner, mark('c'));
        return 0;
    });
    EXPECT_EQ(child.waitFor(std::chrono::seconds(30)), 0) << "the child did not end cleanly";
    net::forgetStopBeforeTlsCleanup(&parentsOwner);
    ::close(pipe[1]);

    std::string ran;
    char which;
    while (::read(pipe[0], &which, 1) == 1)
        ran += which;
    ::close(pipe[0]);
    EXPECT_EQ(ran, "c");
}

}
