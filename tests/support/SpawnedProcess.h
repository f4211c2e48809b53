#pragma once

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <sys/types.h>
#include <vector>

namespace test_support {

// A program started with the test's environment (found on PATH unless named with a folder),
// its standard output and error going to one file. Ended with SIGTERM when it is still
// running as this goes.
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
    // The digits after `prefix` on the first whole output line that is `prefix` and digits
    // ("listening on 127.0.0.1:" and a port), waiting for the program to print it; none when
    // it ends or the time is up first.
    std::optional<std::string> awaitNumberAfter(const std::string& prefix, std::chrono::seconds timeout);

private:
    std::filesystem::path m_output;
    pid_t m_pid { -1 };
    int m_status { -1 };
};

}
