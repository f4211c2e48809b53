/*
 * Builds the test CA folder once per program with make-test-ca.sh, run through runProgram, and
 * removes it at exit. The same runProgram also serves IpsecLab.
 */
#include "support/TestCertificates.h"

#include "support/ChildProcess.h"

#include <spawn.h>
#include <stdexcept>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace test_support {

// posix_spawnp searches PATH, passes the test's environment and leaves the child's output on the
// test's own streams.
int runProgram(const std::vector<std::string>& argv)
{
    std::vector<char*> arguments;
    for (const auto& argument : argv)
        arguments.push_back(const_cast<char*>(argument.c_str()));
    arguments.push_back(nullptr);
    pid_t child = 0;
    if (posix_spawnp(&child, arguments[0], nullptr, nullptr, arguments.data(), environ) != 0)
        return -1;
    int status = 0;
    // A child ended by a signal, or a failed wait, gives -1 rather than an exit status.
    if (waitpid(child, &status, 0) < 0 || !WIFEXITED(status))
        return -1;
    return WEXITSTATUS(status);
}

const TestCertificates& TestCertificates::shared()
{
    // The function-local static is built on the first call and destroyed at program exit; if its
    // constructor throws, the next call tries again.
    static TestCertificates certificates;
    return certificates;
}

TestCertificates::TestCertificates()
    : m_folder(std::filesystem::temp_directory_path() / ("zavro-ca-" + std::to_string(getpid())))
{
    std::string script = (std::filesystem::path(ZAVRO_SCRIPTS_DIR) / "make-test-ca.sh").string();
    std::string folder = m_folder.string();
    // && stops at the first failing script, so the later certificates are never made after a
    // failure.
    bool made = runProgram({ "bash", script, folder }) == 0
        && runProgram({ "bash", script, folder, "wrong-name", "wrong.example" }) == 0
        && runProgram({ "bash", script, folder + "/other-ca" }) == 0;
    if (!made)
        throw std::runtime_error("make-test-ca.sh failed");
}

TestCertificates::~TestCertificates()
{
    // The program's folder: a forked child that exits leaves it to the program.
    if (isForkedChild())
        return;
    std::error_code ignored;
    std::filesystem::remove_all(m_folder, ignored);
}

}
