/*
 * Forks a child that runs a body and exits with its result, and lets the parent reap it by
 * blocking in wait or by polling in waitFor. Both mark the child as waited. Otherwise the
 * destructor kills it with SIGKILL and reaps it, so no child outlives its object.
 */
#include "support/ChildProcess.h"

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <stdexcept>
#include <thread>
#include <sys/wait.h>
#include <unistd.h>

namespace test_support {

namespace {

// Taken at static initialization, before any fork, so a forked child keeps this value while getpid
// gives its own.
const pid_t programProcess = getpid();

}

bool isForkedChild()
{
    return getpid() != programProcess;
}

int exitStatusOf(int waitStatus)
{
    if (WIFEXITED(waitStatus))
        return WEXITSTATUS(waitStatus);
    if (WIFSIGNALED(waitStatus))
        return 128 + WTERMSIG(waitStatus);
    return -1;
}

ChildProcess::ChildProcess(std::function<int()> body)
{
    m_pid = fork();
    if (m_pid < 0)
        throw std::runtime_error("fork failed");
    if (m_pid == 0)
        std::exit(body());
}

ChildProcess::~ChildProcess()
{
    if (!m_waited) {
        kill(SIGKILL);
        wait();
    }
}

int ChildProcess::wait()
{
    int status = 0;
    while (waitpid(m_pid, &status, 0) < 0 && errno == EINTR) {
    }
    m_waited = true;
    return exitStatusOf(status);
}

std::optional<int> ChildProcess::waitFor(std::chrono::milliseconds limit)
{
    for (auto until = std::chrono::steady_clock::now() + limit;;) {
        int status = 0;
        pid_t ended = waitpid(m_pid, &status, WNOHANG);
        if (ended == m_pid) {
            m_waited = true;
            return exitStatusOf(status);
        }
        if ((ended < 0 && errno != EINTR) || std::chrono::steady_clock::now() >= until)
            return std::nullopt;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
}

void ChildProcess::kill(int signal)
{
    ::kill(m_pid, signal);
}

}
