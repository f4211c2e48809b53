#pragma once

#include <chrono>
#include <functional>
#include <optional>
#include <sys/types.h>

namespace test_support {

// Whether this process is a forked child of the test program rather than the program itself:
// what the program set up (its folders, its servers, the leak check at exit) it ends alone.
bool isForkedChild();
// A wait status as a shell reports it: the exit status, 128 + the signal number, or -1.
int exitStatusOf(int waitStatus);

// Runs `body` in a forked child that ends through exit() with body's result, so static
// destructors and exit handlers run as they would in a real process.
class ChildProcess {
public:
    explicit ChildProcess(std::function<int()> body);
    ~ChildProcess();
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    pid_t pid() const { return m_pid; }
    // The exit status, or 128 + the signal number when a signal ended the child.
    int wait();
    // As wait(), but nothing when the child has not ended within `limit`; it then keeps
    // running until killed.
    std::optional<int> waitFor(std::chrono::milliseconds limit);
    void kill(int signal);

private:
    pid_t m_pid { -1 };
    bool m_waited { false };
};

}
