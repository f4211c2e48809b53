/*
 * Reads run-time settings from the environment, each with a built-in fallback, and works out the
 * data folder, making it with owner-only permissions when asked. Every value is read afresh on
 * each call; nothing is cached.
 */
#include "platform/foundation/Settings.h"

#include "platform/foundation/BuildSettings.h"
#include "platform/foundation/Log.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace foundation {

// getenv needs a terminated string, hence the copy; an empty value counts as unset.
std::string environmentSetting(std::string_view name, std::string_view fallback)
{
    const char* value = std::getenv(std::string(name).c_str());
    if (!value || !*value)
        return std::string(fallback);
    return value;
}

std::string serviceHost() { return environmentSetting("ZAVRO_SERVICE_HOST", build::kServiceHost); }
std::string signingSalt() { return environmentSetting("ZAVRO_SIGNING_SALT", build::kSigningSalt); }
std::string storeId() { return environmentSetting("ZAVRO_STORE_ID", build::kStoreId); }
std::string adUnitId() { return environmentSetting("ZAVRO_AD_UNIT_ID", build::kAdUnitId); }
std::string analyticsKey() { return environmentSetting("ZAVRO_ANALYTICS_KEY", build::kAnalyticsKey); }

namespace {

// HOME, else the password entry of the real user, else the root folder.
std::filesystem::path homeDirectory()
{
    if (auto home = environmentSetting("HOME"); !home.empty())
        return home;
    if (const passwd* entry = getpwuid(getuid()); entry && entry->pw_dir)
        return entry->pw_dir;
    return "/";
}

}

std::filesystem::path dataDirectoryLocation()
{
    if (auto dir = environmentSetting("ZAVRO_DATA_DIR"); !dir.empty())
        return dir;
    if (auto xdg = environmentSetting("XDG_DATA_HOME"); !xdg.empty())
        return std::filesystem::path(xdg) / "zavro-accelerator";
    return homeDirectory() / ".local" / "share" / "zavro-accelerator";
}

// Looked up on every call so that a test may point it elsewhere; the folder holds secrets,
// hence 0700 when we make it.
std::filesystem::path dataDirectory()
{
    auto dir = dataDirectoryLocation();
    std::error_code error;
    // Parents are made with the default mode; only the last folder gets 0700, further narrowed by
    // the umask. An existing folder keeps its mode, and a failure is logged while the path is
    // still returned.
    if (dir.has_parent_path())
        std::filesystem::create_directories(dir.parent_path(), error);
    if (::mkdir(dir.c_str(), 0700) != 0 && errno != EEXIST)
        systemLog("Cannot make the data directory " + dir.string() + ": " + std::strerror(errno));
    return dir;
}

std::filesystem::path resourcesDirectory()
{
    return environmentSetting("ZAVRO_RESOURCES_DIR", build::kResourcesDir);
}

}
