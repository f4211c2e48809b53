/*
 * Starts a program with posix_spawnp, with its output going to a file, and reaps it through
 * waitpid. m_pid is positive only while the child is unreaped; isRunning() and wait() both clear
 * it once the child is reaped and keep the status in m_status. awaitNumberAfter polls the output
 * file rather than a pipe.
 */
#include "support/SpawnedProcess.h"

#include "platform/foundation/AtomicFile.h"
#include "support/ChildProcess.h"

#include <csignal>
#include <fcntl.h>
#include <spawn.h>
#include <sstream>
#include <sys/wait.h>
#include <thread>

extern char** environ;

namespace test_support {

SpawnedProcess::SpawnedProcess(const std::vector<std::string>& argv, const std::filesystem::path& output)
    : m_output(output)
{
    std::vector<char*> arguments;
    for (const auto& argument : argv)
        arguments.push_back(const_cast<char*>(argument.c_str()));
    arguments.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The child opens the file as its standard output, truncating any earlier contents, with mode
    // 0600.
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    // Standard error becomes a copy of standard output, so both streams interleave in the one
    // file.
    posix_spawn_file_actions_adddup2(&actions, STDOUT_FILENO, STDERR_FILENO);
    pid_t pid = -1;
    // When the spawn fails, m_pid stays -1, so started() is false and wait() returns -1.
    if (posix_spawnp(&pid, arguments[0], &actions, nullptr, arguments.data(), environ) == 0)
        m_pid = pid;
    posix_spawn_file_actions_destroy(&actions);
}

SpawnedProcess::~SpawnedProcess()
{
    if (isRunning())
        kill(m_pid, SIGTERM);
    wait();
}

bool SpawnedProcess::isRunning()
{
    if (m_pid <= 0)
        return false;
    int waitStatus = 0;
    // With WNOHANG the call returns 0 while the child still runs; otherwise the child is reaped
    // here.
    pid_t ended = waitpid(m_pid, &waitStatus, WNOHANG);
    if (ended == 0)
        return true;
    // If waitpid failed (-1), the status is -1; m_pid is cleared so no later call waits on a pid
    // that may be reused.
    m_status = ended == m_pid ? exitStatusOf(waitStatus) : -1;
    m_pid = -1;
    return false;
}

void SpawnedProcess::signal(int number)
{
    if (isRunning())
        kill(m_pid, number);
}

int SpawnedProcess::wait()
{
    if (m_pid > 0) {
        int waitStatus = 0;
        m_status = waitpid(m_pid, &waitStatus, 0) == m_pid ? exitStatusOf(waitStatus) : -1;
        m_pid = -1;
    }
    return m_status;
}

std::optional<std::string> SpawnedProcess::awaitNumberAfter(const std::string& prefix, std::chrono::seconds timeout)
{
    auto giveUp = std::chrono::steady_clock::now() + timeout;
    for (;;) {
        // Asked before reading, so a line printed just before the end still counts.
        bool running = isRunning();
        std::istringstream text(foundation::readWholeFile(m_output).value_or(""));
        for (std::string line; std::getline(text, line);) {
            // With prefix "port:", the line "port:8080" yields "8080", while "port:" alone or
            // "port:80x" is rejected.
            bool number = line.size() > prefix.size() && line.starts_with(prefix)
                && line.find_first_not_of("0123456789", prefix.size()) == std::string::npos;
            // getline sets eof only on a last line with no newline, so a line still being written
            // ("port:8" of "port:8080") is not taken.
            if (!text.eof() && number)
                return line.substr(prefix.size());
        }
        // The deadline is checked only after the file has been read, so at least one read always
        // happens.
        if (!running || std::chrono::steady_clock::now() >= giveUp)
            return std::nullopt;
        // The program runs in another process; nothing here to drive meanwhile.
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
}

}
