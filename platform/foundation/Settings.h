#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace foundation {

// Build-time constants, each overridden by the environment variable of the same name.
std::string serviceHost();   // ZAVRO_SERVICE_HOST, may carry a port ("127.0.0.1:8443")
std::string signingSalt();   // ZAVRO_SIGNING_SALT
std::string storeId();       // ZAVRO_STORE_ID
std::string adUnitId();      // ZAVRO_AD_UNIT_ID
std::string analyticsKey();  // ZAVRO_ANALYTICS_KEY

// ZAVRO_DATA_DIR, else $XDG_DATA_HOME/zavro-accelerator, else ~/.local/share/zavro-accelerator.
// Made on first use.
std::filesystem::path dataDirectory();
// The same folder, not made.
std::filesystem::path dataDirectoryLocation();
// ZAVRO_RESOURCES_DIR, else the source tree's resources/ folder.
std::filesystem::path resourcesDirectory();
// An optional run-time setting: the environment variable's value, or `fallback` when it is
// unset or empty.
std::string environmentSetting(std::string_view name, std::string_view fallback = {});

}
