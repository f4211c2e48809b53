#pragma once

#include <filesystem>
#include <string>
#include <sys/types.h>
#include <vector>

namespace e2e {

// A program started with the test's environment, its standard output and error going to
// one file. Ended with SIGTERM when it is still running as this goes.
class SpawnedProcess {
public:
    SpawnedProcess(const std::vector<std::string>& argv, const std::filesystem::path& output);
    ~SpawnedProcess();
    SpawnedProcess(const SpawnedProcess&) = delete;
    SpawnedProcess& operator=(const SpawnedProcess&) = delete;

    bool started() const { return m_pid > 0; }
    bool isRunning();
    // Sends a signal when it is still running.
    void signal(int number);
    // The exit status, or 128 + the signal number when a signal ended it, or -1.
    int wait();

private:
    pid_t m_pid { -1 };
    int m_status { -1 };
};

}
