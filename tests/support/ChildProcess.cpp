#include "support/ChildProcess.h"

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <stdexcept>
#include <sys/wait.h>
#include <unistd.h>

namespace test_support {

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
    if (WIFSIGNALED(status))
        return 128 + WTERMSIG(status);
    return WEXITSTATUS(status);
}

void ChildProcess::kill(int signal)
{
    ::kill(m_pid, signal);
}

}
