#pragma once

#include "support/SpawnedProcess.h"
#include "platform/foundation/Value.h"
#include "support/ScopedEnvironment.h"

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace e2e {

using test_support::SpawnedProcess;

// Generous: the sanitizer build runs these too, on a shared machine.
inline constexpr auto kStartDeadline = std::chrono::seconds(60);

std::string contents(const std::filesystem::path& file);
std::vector<std::string> linesOf(const std::string& text);

// The local service as built here on a free port of 127.0.0.1, its state, request log and
// output in `folder`; `arguments` adds flags (faults), `launcher` runs it (ip netns exec NS).
// Stopped when it goes.
struct LocalServiceRun {
    std::unique_ptr<SpawnedProcess> process;
    std::string port; // empty when it did not come up; its output tells why
};
LocalServiceRun startLocalService(const std::filesystem::path& folder, const std::vector<std::string>& arguments = {},
    const std::vector<std::string>& launcher = {});
// The same with a certificate from a CA that no client trusts.
LocalServiceRun startUntrustedLocalService(const std::filesystem::path& folder);

// What a simulator run needs besides its command line: the service, the trusted test CA,
// the data folder, the device profile (by default this process's own, so both lay out
// alike), and the sanitizer build's leak suppression for fontconfig.
void prepareSimulatorEnvironment(test_support::ScopedEnvironment& environment, const std::filesystem::path& work,
    const std::string& port, const std::filesystem::path& dataFolder, const std::string& device = "phone");
// The simulator as built here, headless on Wi-Fi, running `script`.
std::vector<std::string> simulatorCommand(const std::filesystem::path& script, const std::filesystem::path& screenshots);

// The user-defaults file as the application left it; an empty object when there is none, a
// discarded value when it does not parse.
foundation::Value storedDefaults(const std::filesystem::path& dataFolder);

}
