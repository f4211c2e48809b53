/*
 * Implements startupProblem as three checks run in order: device profile, data folder, resources
 * folder. Each answers a message naming the setting at fault, or none; the first message found is
 * returned and the later checks are skipped.
 */
#include "sim/StartupCheck.h"

#include "platform/foundation/AtomicFile.h"
#include "platform/foundation/Device.h"
#include "platform/foundation/Settings.h"
#include "platform/foundation/Value.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <unistd.h>

namespace sim {

namespace {

std::optional<std::string> deviceProblem()
{
    auto name = foundation::environmentSetting("ZAVRO_DEVICE");
    // An empty setting passes; only a name that matches no device profile is a problem.
    if (name.empty() || foundation::Device::profileNamed(name))
        return std::nullopt;
    return "ZAVRO_DEVICE \"" + name + "\" is no device profile; the profiles are " + foundation::Device::profileNames();
}

std::optional<std::string> dataFolderProblem()
{
    auto folder = foundation::dataDirectoryLocation();
    std::string named = "the data folder " + folder.string() + " (ZAVRO_DATA_DIR)";
    std::error_code error;
    // An existing path that is not a folder gets its own message; otherwise, if dataDirectory()
    // does not yield a folder, the problem reads as a failure to make it.
    if (std::filesystem::exists(folder, error) && !std::filesystem::is_directory(folder, error))
        return named + " is not a folder";
    if (!std::filesystem::is_directory(foundation::dataDirectory(), error))
        return "cannot make " + named;
    // Writing is what the stores do, so a file made and removed is the honest check.
    std::string probe = (folder / ".write-check.XXXXXX").string();
    // mkstemp replaces XXXXXX with a unique name and creates the file, so the probe never
    // overwrites an existing file, and errno tells why writing failed.
    int fd = ::mkstemp(probe.data());
    if (fd < 0)
        return "cannot write in " + named + ": " + std::strerror(errno);
    ::close(fd);
    ::unlink(probe.c_str());
    return std::nullopt;
}

std::optional<std::string> resourcesProblem()
{
    auto folder = foundation::resourcesDirectory();
    std::string named = "the resources folder " + folder.string() + " (ZAVRO_RESOURCES_DIR)";
    auto text = foundation::readWholeFile(folder / "Info.json");
    if (!text)
        return named + " has no readable Info.json";
    auto info = foundation::Value::parse(*text, nullptr, false);
    // If the parse yields no object, the first key, CFBundleExecutable, is the one reported; a key
    // given as an empty string counts as missing.
    for (const char* key : { "CFBundleExecutable", "CFBundleShortVersionString", "CFBundleDisplayName" }) {
        if (!info.is_object() || !info.contains(key) || !info[key].is_string() || info[key].get<std::string>().empty())
            return named + ": Info.json gives no " + key;
    }
    std::error_code error;
    // Iteration stops quietly on any error, a missing images folder included, which then falls
    // through to the no-SVG message; the first .svg found ends the search.
    for (std::filesystem::directory_iterator entry(folder / "images", error), end; !error && entry != end; entry.increment(error)) {
        if (entry->path().extension() == ".svg")
            return std::nullopt;
    }
    return named + " has no SVG pictures in images/";
}

}

std::optional<std::string> startupProblem()
{
    for (auto check : { deviceProblem, dataFolderProblem, resourcesProblem }) {
        if (auto problem = check())
            return problem;
    }
    return std::nullopt;
}

}
