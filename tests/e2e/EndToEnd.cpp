/*
 * Helpers shared by the end-to-end tests. startService builds the local service's command line
 * behind an optional launcher prefix with test certificates, spawns it, and polls its log until it
 * names the port it listens on. The other functions set the environment and command line for a
 * headless simulator run and read back the files runs leave, treating a missing file as empty.
 */
#include "EndToEnd.h"

#include "platform/foundation/AtomicFile.h"
#include "support/TestCertificates.h"

#include <fstream>
#include <sstream>
#include <thread>

namespace e2e {

namespace {

LocalServiceRun startService(const std::filesystem::path& folder, const std::filesystem::path& certificate,
    const std::filesystem::path& key, const std::vector<std::string>& arguments, const std::vector<std::string>& launcher)
{
    std::vector<std::string> command = launcher;
    // Port 0 lets the system choose a free port, which is why the real one must be read from the
    // service's output.
    command.insert(command.end(), { ZAVRO_LOCALSERVICE_BINARY, "--port", "0", "--cert", certificate.string(),
        "--key", key.string(), "--state", (folder / "service-state.json").string(),
        "--request-log", (folder / "requests.log").string() });
    command.insert(command.end(), arguments.begin(), arguments.end());
    LocalServiceRun run { std::make_unique<SpawnedProcess>(command, folder / "service.log"), {} };

    // The port the service prints once it listens.
    const std::string listening = "listening on 127.0.0.1:";
    // Polling stops at the deadline or when the process exits; in either case port stays empty,
    // which callers treat as a failed start.
    auto giveUp = std::chrono::steady_clock::now() + kStartDeadline;
    while (std::chrono::steady_clock::now() < giveUp && run.process->isRunning()) {
        std::string text = contents(folder / "service.log");
        auto start = text.find(listening);
        auto end = start == std::string::npos ? start : text.find('\n', start);
        if (end != std::string::npos) {
            run.port = text.substr(start + listening.size(), end - start - listening.size());
            break;
        }
        // The service is starting in another process; nothing here to drive meanwhile.
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return run;
}

}

std::string contents(const std::filesystem::path& file)
{
    return foundation::readWholeFile(file).value_or("");
}

// std::getline drops each newline; a final line without one is still kept, and a trailing newline
// adds no empty line.
std::vector<std::string> linesOf(const std::string& text)
{
    std::vector<std::string> lines;
    std::istringstream stream(text);
    for (std::string line; std::getline(stream, line);)
        lines.push_back(line);
    return lines;
}

LocalServiceRun startLocalService(const std::filesystem::path& folder, const std::vector<std::string>& arguments,
    const std::vector<std::string>& launcher)
{
    const auto& certificates = test_support::TestCertificates::shared();
    return startService(folder, certificates.certificate("server"), certificates.key("server"), arguments, launcher);
}

LocalServiceRun startUntrustedLocalService(const std::filesystem::path& folder)
{
    const auto& certificates = test_support::TestCertificates::shared();
    // The untrusted service takes no extra flags and no launcher.
    return startService(folder, certificates.untrustedCertificate(), certificates.untrustedKey(), {}, {});
}

void prepareSimulatorEnvironment(test_support::ScopedEnvironment& environment, const std::filesystem::path& work,
    const std::string& port, const std::filesystem::path& dataFolder, const std::string& device)
{
    {
        // Fontconfig keeps an allocation it never frees; the sanitizer build would call it a leak.
        std::ofstream suppressions(work / "lsan.supp");
        suppressions << "leak:libfontconfig.so\n";
    }
    std::filesystem::create_directories(dataFolder);
    // set returns the environment, so the calls chain; LSAN_OPTIONS names the list just written,
    // whose stream was closed at the end of the block above.
    environment.set("LSAN_OPTIONS", "suppressions=" + (work / "lsan.supp").string())
        .set("ZAVRO_SERVICE_HOST", "127.0.0.1:" + port)
        .set("ZAVRO_CA_FILE", test_support::TestCertificates::shared().caFile().string())
        .set("ZAVRO_DATA_DIR", dataFolder.string())
        .set("ZAVRO_DEVICE", device);
}

std::vector<std::string> simulatorCommand(const std::filesystem::path& script, const std::filesystem::path& screenshots)
{
    return { ZAVRO_SIM_BINARY, "--headless", "--script", script.string(), "--out", screenshots.string(), "--network", "wifi" };
}

foundation::Value storedDefaults(const std::filesystem::path& dataFolder)
{
    auto text = foundation::readWholeFile(dataFolder / "defaults.json");
    if (!text)
        return foundation::Value::object();
    return foundation::Value::parse(*text, nullptr, false);
}

}
